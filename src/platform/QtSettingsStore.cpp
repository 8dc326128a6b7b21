#include "platform/QtSettingsStore.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orphanix {

namespace {

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString KeyPath(const std::string& section, const std::string& key) {
    return ToQString(section) + u'/' + ToQString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Orphanix"),
                                            QStringLiteral("Orphanix"))) {}

QtSettingsStore::QtSettingsStore(const std::string& iniFilePath)
    : settings_(std::make_unique<QSettings>(ToQString(iniFilePath), QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::Read(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const {
    const QVariant value = settings_->value(KeyPath(section, key));
    if (!value.isValid()) {
        return defaultValue;
    }
    // An INI file edited by hand may hold an unquoted list ("a, b"), which
    // QSettings reads as a string list.
    QString text;
    if (value.typeId() == QMetaType::QStringList) {
        text = value.toStringList().join(QStringLiteral(", "));
    } else if (value.canConvert<QString>()) {
        text = value.toString();
    } else {
        return defaultValue;
    }
    // A NUL character (an escaped "\0" or a byte array in a hand-edited file) is in
    // no text the program writes, and a path holding one would be cut short.
    if (text.contains(QChar(u'\0'))) {
        return defaultValue;
    }
    return text.toStdString();
}

bool QtSettingsStore::Write(const std::string& section, const std::string& key,
                            const std::string& value) {
    // QSettings keeps writes in memory until it syncs; a store that cannot be
    // written (a read-only file) says so up front.
    if (!settings_->isWritable()) {
        return false;
    }
    settings_->setValue(KeyPath(section, key), ToQString(value));
    return true;
}

bool QtSettingsStore::DeleteSection(const std::string& section) {
    const QString group = ToQString(section);
    if (!settings_->childGroups().contains(group)) {
        return false;
    }
    settings_->remove(group);
    return true;
}

bool QtSettingsStore::Flush() {
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace orphanix
