// Runs the single-instance rule as the program does and reports on stdout:
// "first" once it listens, "second" when another copy runs, then
// "request <first parameter>" for every request it receives.
#include <QCoreApplication>
#include <cstdio>

#include "app/single_instance.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    lexoscope::app::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (!instance.BecomeFirst()) {
        std::puts("second");
        return 0;
    }
    std::puts(instance.Listen() ? "first" : "first without socket");
    std::fflush(stdout);
    QObject::connect(&instance, &lexoscope::app::SingleInstance::RequestReceived,
                     [](int firstParameter) {
                         std::printf("request %d\n", firstParameter);
                         std::fflush(stdout);
                     });
    return QCoreApplication::exec();
}
