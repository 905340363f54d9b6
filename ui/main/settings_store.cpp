/*
 * Holds the settings as a list of named, typed byte strings loaded from one text file. OpenKey
 * parses the whole file into values_; readers look a value up with Find and decode its bytes
 * according to its type. Writers encode their value and hand it to WriteValue, which loads the
 * file again, changes one entry and saves the full list. When opening fails, problem_ keeps the
 * reason, and later failing integer reads and writes add it to their message.
 */
#include "ui/main/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "core/reading/regular_file.h"
#include "core/reading/result_file.h"
#include "core/text/error.h"

namespace lexoscope::ui {

namespace {

// Gives the path in the system's file name encoding, used both for file access and in messages.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Throws Error with the system's words when the store cannot be replaced.
void SaveStoreFile(const QString& path, const std::vector<StoredValue>& values) {
    // The writer of the saved results: a temporary file beside the store,
    // renamed over it, the temporaries of copies killed meanwhile removed.
    ResultFileWriter file(LocalPath(path), FormatStoreFile(values));
    file.Commit();
}

}  // namespace

// The format must contain "%s": without it, replace would throw std::out_of_range instead of
// Error. Only the first one is filled, so "Invalid data type for '%s'" with Phrases gives "Invalid
// data type for 'Phrases'".
void SettingsStore::Fail(const char* format, std::string_view name, std::string_view cause) {
    std::string message(format);
    message.replace(message.find("%s"), 2, name);
    if (!cause.empty()) {
        message += ". ";
        message += cause;
    }
    throw Error(message);
}

QString SettingsStore::FilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Stillbrook/Lexoscope.conf");
}

// An Error met on the way ends up in problem_ with a false result, not as an exception. CloseKey
// comes first, so a failed reopening leaves no values of the earlier one.
bool SettingsStore::OpenKey() {
    CloseKey();
    const QString path = FilePath();
    // exists() follows links and is false for a link whose target is gone. The second test sends
    // such a link to the reading below, so it is not taken for a missing store and replaced.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        // Creating the key: an empty store, written as every store is.
        const QString folder = QFileInfo(path).path();
        // mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(folder)) {
            problem_ = std::string("Cannot create folder \"").append(LocalPath(folder)) + '"';
            return false;
        }
        try {
            SaveStoreFile(path, {});
        } catch (const Error& error) {
            problem_ = error.what();
            return false;
        }
        open_ = true;
        return true;
    }
    std::string bytes;
    try {
        // Only a regular file of sane size: a FIFO would hang the start, an
        // endless device exhaust the memory.
        bytes = ReadRegularFile(LocalPath(path));
    } catch (const Error& error) {
        problem_ = error.what();
        return false;
    }
    std::size_t badLine = 0;
    auto values = ParseStoreFile(bytes, &badLine);
    // One bad line refuses the whole file. Writes save the full list, so going on with only the
    // lines understood would lose the others at the next write.
    if (!values) {
        problem_ = std::string("\"").append(LocalPath(path)).append("\", line ");
        problem_ += std::to_string(badLine) + ": not a setting of the form \"name\"=value";
        return false;
    }
    values_ = std::move(*values);
    open_ = true;
    return true;
}

void SettingsStore::CloseKey() {
    open_ = false;
    values_.clear();
    problem_.clear();
}

// The pointer leads into values_ and holds only until the key is next opened, closed or written.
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
    // Checked before the type, so a value without data reads as "" whatever its type.
    if (value == nullptr || value->data.empty())
        return {};
    if (value->type != kRegSz && value->type != kRegExpandSz) {
        Fail("Invalid data type for '%s'", name);
    }
    // Without a zero byte, find gives npos and substr takes all of the data.
    return value->data.substr(0, value->data.find('\0'));
}

std::int32_t SettingsStore::ReadInteger(std::string_view name) const {
    const StoredValue* value = Find(name);
    // More than 4 bytes is reported here, before the type is looked at. With the key open problem_
    // is empty, so the message ends after the name.
    if (value == nullptr || value->data.size() > 4)
        Fail("Failed to get data for '%s'", name, problem_);
    if (value->type != kRegDword)
        Fail("Invalid data type for '%s'", name);
    // Little-endian; data shorter than 4 bytes leaves the high bytes zero.
    std::uint32_t bits = 0;
    // Bytes 2C 01 give 0x2C + (0x01 << 8) = 44 + 256 = 300. The cast to unsigned char keeps a byte
    // such as FF from being sign-extended over the higher ones.
    for (std::size_t i = 0; i < value->data.size(); ++i) {
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value->data[i])) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

std::vector<std::string> SettingsStore::ReadStringList(std::string_view name) const {
    const StoredValue* value = Find(name);
    if (value == nullptr || value->data.empty())
        return {};
    if (value->type != kRegMultiSz)
        Fail("Invalid data type for '%s'", name);
    std::vector<std::string> texts;
    std::string_view rest = value->data;
    while (!rest.empty()) {
        // A last text without its zero byte runs to the end of the data.
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        if (end == 0)
            break;
        texts.emplace_back(rest.substr(0, end));
        // For such a text end + 1 is past the end, and remove_prefix must not be given more than
        // the size.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return texts;
}

void SettingsStore::WriteStringList(std::string_view name, const std::vector<std::string>& texts) {
    std::string data;
    for (const std::string& text : texts) {
        // An empty text would read back as the end of the list, and a zero byte inside would split
        // one text into two.
        if (text.empty() || text.find('\0') != std::string::npos)
            Fail("Failed to set data for '%s'", name, "a text is empty or holds a zero byte");
        data += text;
        data += '\0';
    }
    // The extra zero byte ends the list; an empty list is this byte alone and reads back as no
    // texts.
    data += '\0';
    WriteValue(name, kRegMultiSz, std::move(data));
}

void SettingsStore::WriteString(std::string_view name, const std::string& text) {
    WriteValue(name, kRegSz, text + '\0');
}

// Writes the four bytes ReadInteger puts together, lowest first: 300 becomes 2C 01 00 00. Going
// through unsigned keeps the bits of negative numbers, so -1 comes back as -1.
void SettingsStore::WriteInteger(std::string_view name, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    std::string data(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        data[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    WriteValue(name, kRegDword, std::move(data));
}

// Replaces the value of that name or adds it at the end. If anything fails, it throws and values_
// stays as it was.
void SettingsStore::WriteValue(std::string_view name, std::uint32_t type, std::string data) {
    if (!open_)
        Fail("Failed to set data for '%s'", name, problem_);
    // The write goes over the file as it is now, so that values written by
    // another accessor since this one opened the key are kept.
    SettingsStore current;
    if (!current.OpenKey())
        Fail("Failed to set data for '%s'", name, current.problem_);
    std::vector<StoredValue> values = current.values_;
    auto existing = std::find_if(values.begin(), values.end(), [&](const StoredValue& value) {
        return SameValueName(value.name, name);
    });
    if (existing == values.end()) {
        values.push_back(StoredValue{std::string(name), type, data});
    } else {
        // The type is replaced along with the data, so writing also mends a value stored with
        // another type.
        existing->type = type;
        existing->data = data;
    }
    try {
        SaveStoreFile(FilePath(), values);
    } catch (const Error& error) {
        Fail("Failed to set data for '%s'", name, error.what());
    }
    // Taken over only after the save, so memory does not run ahead of the file; it also brings in
    // what other accessors wrote.
    values_ = std::move(values);
}

}  // namespace lexoscope::ui
