#include "ui/main/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

#include "core/error.h"

namespace lexoscope::ui {

namespace {

[[noreturn]] void Fail(const char* format, std::string_view name) {
    std::string message(format);
    message.replace(message.find("%s"), 2, name);
    throw Error(message);
}

bool SaveStoreFile(const QString& path, const std::vector<StoredValue>& values) {
    QSaveFile file(path);
    // Unbuffered, so that a write the system cuts short is seen before commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const std::string text = FormatStoreFile(values);
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

QString SettingsStore::FilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Stillbrook/Lexoscope.conf");
}

bool SettingsStore::OpenKey() {
    CloseKey();
    const QString path = FilePath();
    QFile file(path);
    if (!file.exists()) {
        // Creating the key: an empty store, written as every store is.
        if (!QDir().mkpath(QFileInfo(path).path()) || !SaveStoreFile(path, {}))
            return false;
        open_ = true;
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    auto values = ParseStoreFile(std::string_view(bytes.constData(), bytes.size()));
    if (!values)
        return false;
    values_ = std::move(*values);
    open_ = true;
    return true;
}

void SettingsStore::CloseKey() {
    open_ = false;
    values_.clear();
}

const StoredValue* SettingsStore::Find(std::string_view name) const {
    if (!open_)
        return nullptr;
    for (const StoredValue& value : values_) {
        if (SameValueName(value.name, name))
            return &value;
    }
    return nullptr;
}

bool SettingsStore::ValueExists(std::string_view name) const {
    return Find(name) != nullptr;
}

std::string SettingsStore::ReadString(std::string_view name) const {
    const StoredValue* value = Find(name);
    if (value == nullptr || value->data.empty())
        return {};
    if (value->type != kRegSz && value->type != kRegExpandSz) {
        Fail("Invalid data type for '%s'", name);
    }
    return value->data.substr(0, value->data.find('\0'));
}

std::int32_t SettingsStore::ReadInteger(std::string_view name) const {
    const StoredValue* value = Find(name);
    if (value == nullptr || value->data.size() > 4)
        Fail("Failed to get data for '%s'", name);
    if (value->type != kRegDword)
        Fail("Invalid data type for '%s'", name);
    // Little-endian; data shorter than 4 bytes leaves the high bytes zero.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < value->data.size(); ++i) {
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value->data[i])) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

void SettingsStore::WriteString(std::string_view name, const std::string& text) {
    WriteValue(name, kRegSz, text + '\0');
}

void SettingsStore::WriteInteger(std::string_view name, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    std::string data(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        data[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    WriteValue(name, kRegDword, std::move(data));
}

void SettingsStore::WriteValue(std::string_view name, std::uint32_t type, std::string data) {
    if (!open_)
        Fail("Failed to set data for '%s'", name);
    // The write goes over the file as it is now, so that values written by
    // another accessor since this one opened the key are kept.
    SettingsStore current;
    if (!current.OpenKey())
        Fail("Failed to set data for '%s'", name);
    std::vector<StoredValue> values = current.values_;
    auto existing = std::find_if(values.begin(), values.end(), [&](const StoredValue& value) {
        return SameValueName(value.name, name);
    });
    if (existing == values.end()) {
        values.push_back(StoredValue{std::string(name), type, data});
    } else {
        existing->type = type;
        existing->data = data;
    }
    if (!SaveStoreFile(FilePath(), values))
        Fail("Failed to set data for '%s'", name);
    values_ = std::move(values);
}

int ReadStoredLanguage() {
    SettingsStore store;
    store.OpenKey();
    const int language =
        store.ValueExists(setting::kLanguage) ? store.ReadInteger(setting::kLanguage) : 1;
    store.CloseKey();
    return language;
}

}  // namespace lexoscope::ui
