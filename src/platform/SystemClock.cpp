// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemClock.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orphanix {

namespace {

// Qt's long time format ends in the time zone ("h:mm:ss AP t"); the general date
// of a desktop shows the time alone. Quoted text is kept as it is.
QString WithoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        }
        if (!quoted && c == u't') {
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

}  // namespace

std::string GeneralDateText(const QDateTime& moment, const QLocale& locale) {
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QString time =
        locale.toString(moment.time(), WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    return (date + u' ' + time).toStdString();
}

std::chrono::system_clock::time_point SystemClock::Now() const {
    return std::chrono::system_clock::now();
}

std::string SystemClock::GeneralDateNow() const {
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch());
    return GeneralDateText(QDateTime::fromMSecsSinceEpoch(since.count()), QLocale::system());
}

}  // namespace orphanix
