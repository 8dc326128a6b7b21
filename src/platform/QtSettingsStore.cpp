// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    : open_([] {
          return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Orphanix"),
                                             QStringLiteral("Orphanix"));
      }),
      settings_(open_()),
      unreadable_(settings_->status() == QSettings::FormatError) {}

QtSettingsStore::QtSettingsStore(const std::string& iniFilePath)
    : open_([path = ToQString(iniFilePath)] {
          return std::make_unique<QSettings>(path, QSettings::IniFormat);
      }),
      settings_(open_()),
      unreadable_(settings_->status() == QSettings::FormatError) {}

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

bool QtSettingsStore::KeepUnreadableFile() {
    if (!unreadable_) {
        return true;
    }
    const QString file = settings_->fileName();
    const QString kept = file + QStringLiteral(".bad");
    if (QFileInfo::exists(file)) {
        // An older kept file gives way to this one, which is what the user last had.
        QFile::remove(kept);
        if (!QFile::rename(file, kept)) {
            return false;
        }
        keptAs_ = QDir::toNativeSeparators(kept).toStdString();
    }
    settings_ = open_();
    unreadable_ = false;
    return true;
}

bool QtSettingsStore::Write(const std::string& section, const std::string& key,
                            const std::string& value) {
    // QSettings keeps writes in memory until it syncs; a store that cannot be
    // written (a read-only file) says so up front.
    if (!KeepUnreadableFile() || !settings_->isWritable()) {
        return false;
    }
    settings_->setValue(KeyPath(section, key), ToQString(value));
    return true;
}

bool QtSettingsStore::DeleteSection(const std::string& section) {
    if (!KeepUnreadableFile()) {
        return false;
    }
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
