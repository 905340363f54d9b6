// Measures how long the desktop program's event loop stalls during a
// checked-files run: the real main window, shown offscreen, runs over
// generated pages while a 10 ms timer records the largest gap between its
// ticks, and when the progress window first shows the last step (the
// grouping, which works on one thread). Prints the figures and a hash of the
// result table, so that runs of two builds can be compared for identical
// results.
//
//   lexoscope-gui-stall [pages ...]     (default: 3000 20000)
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/word_corpus.h"
#include "ui/main/main_window.h"
#include "ui/main/store_file.h"

namespace {

using lexoscope::ui::MainWindow;
using lexoscope::ui::UserDialogs;

// Answers every dialog at once; an error is printed.
class QuietDialogs : public UserDialogs {
  public:
    void ShowError(QWidget*, const QString& caption, const QString& text) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
    std::optional<std::string> ChooseFolder(const QString&, const std::string&,
                                            const std::vector<std::string>&) override {
        return std::nullopt;
    }
    std::optional<QString> ChooseSaveFile(QWidget*, const lexoscope::ui::SaveRequest&) override {
        return std::nullopt;
    }
    void RunModal(QDialog&) override {}
};

void WritePages(const QString& folder, std::size_t count) {
    lexoscope::corpus::CorpusOptions options;
    options.seed = 7;
    lexoscope::corpus::WordCorpus corpus(options);
    for (std::size_t i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/p%2.html").arg(folder).arg(i, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
        for (const std::string& line : corpus.HtmlPage(6)) {
            file.write(line.data(), static_cast<qint64>(line.size()));
            file.write("\n");
        }
    }
}

struct Figures {
    qint64 runMs = 0;
    qint64 longestStallMs = 0;
    qint64 longestStallEndMs = 0;  // when it ended, from the start of the run
    qint64 lastStepMs = -1;        // when the last step was first shown
    int ticks = 0;
    int rows = 0;
    quint64 tableHash = 0;
};

Figures Measure(std::size_t pageCount) {
    QTemporaryDir config;
    QTemporaryDir pages;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QDir().mkpath(config.path() + QStringLiteral("/Stillbrook"));
    {
        QFile store(config.path() + QStringLiteral("/Stillbrook/Lexoscope.conf"));
        store.open(QIODevice::WriteOnly);
        const std::string_view key = lexoscope::ui::kStoreKeyLine;
        store.write(key.data(), static_cast<qint64>(key.size()));
        store.write("\n\"CodePage\"=\"windows-1251\"\n\"Language\"=dword:00000002\n");
    }
    WritePages(pages.path(), pageCount);

    auto form =
        std::make_unique<MainWindow>(pages.path().toStdString(), std::make_unique<QuietDialogs>());
    form->show();
    // Start-up lists the folder from the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    form->CheckAll();

    Figures figures;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QElapsedTimer run;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (sinceTick.elapsed() > figures.longestStallMs) {
            figures.longestStallMs = sinceTick.elapsed();
            figures.longestStallEndMs = run.elapsed();
        }
        ++figures.ticks;
        sinceTick.restart();
        if (figures.lastStepMs < 0) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                const auto* step = window->findChild<QLabel*>(QStringLiteral("StepLabel"));
                if (window->objectName() == QLatin1String("Form2") && step != nullptr &&
                    step->text() == QLatin1String("Counting the words...")) {
                    figures.lastStepMs = run.elapsed();
                }
            }
        }
    });
    QTimer::singleShot(0, [&] {
        sinceTick.start();
        ticker.start();
        run.start();
        form->CountCheckedFiles();
        figures.runMs = run.elapsed();
        // The gap up to the end of the run counts too.
        if (sinceTick.elapsed() > figures.longestStallMs) {
            figures.longestStallMs = sinceTick.elapsed();
            figures.longestStallEndMs = figures.runMs;
        }
        ticker.stop();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    const QAbstractItemModel* model = form->findChild<QAbstractItemView*>("Page3List")->model();
    figures.rows = model->rowCount();
    quint64 hash = 1469598103934665603ULL;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QByteArray line = (model->index(row, 0).data().toString() + '=' +
                                 model->index(row, 1).data().toString() + '\n')
                                    .toUtf8();
        for (const char byte : line) {
            hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
        }
    }
    figures.tableHash = hash;
    return figures;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::vector<std::size_t> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
    if (counts.empty())
        counts = {3000, 20000};
    std::printf("%8s %10s %16s %18s %14s %8s %8s %16s\n", "pages", "run ms", "last step at ms",
                "longest stall ms", "ended at ms", "ticks", "rows", "table hash");
    for (const std::size_t count : counts) {
        const Figures f = Measure(count);
        std::printf("%8zu %10lld %16lld %18lld %14lld %8d %8d %016llx\n", count,
                    static_cast<long long>(f.runMs), static_cast<long long>(f.lastStepMs),
                    static_cast<long long>(f.longestStallMs),
                    static_cast<long long>(f.longestStallEndMs), f.ticks, f.rows,
                    static_cast<unsigned long long>(f.tableHash));
        std::fflush(stdout);
    }
    return 0;
}
