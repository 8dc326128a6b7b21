// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>

namespace orphanix {

// Translates the program's message icons, buttons and answers into QMessageBox values and shows
// message boxes built from them. ShowMessage runs the box modally and maps the clicked button back
// to an answer, falling back to the escape answer. SetBusyPointer records its state in a flag, so
// one object holds at most one entry on Qt's cursor stack, and the destructor gives that entry
// back.
QMessageBox::Icon QtIconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton QtButtonOf(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Ok:
            return QMessageBox::Ok;
        case MessageAnswer::Cancel:
            return QMessageBox::Cancel;
        case MessageAnswer::Yes:
            return QMessageBox::Yes;
        case MessageAnswer::No:
            return QMessageBox::No;
        case MessageAnswer::Abort:
            return QMessageBox::Abort;
        case MessageAnswer::Retry:
            return QMessageBox::Retry;
        case MessageAnswer::Ignore:
            return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons QtButtonsOf(MessageButtons buttons) {
    QMessageBox::StandardButtons shown;
    for (const MessageAnswer answer : ButtonAnswers(buttons)) {
        shown |= QtButtonOf(answer);
    }
    return shown;
}

// Inverts QtButtonOf by trying the answers in turn, so the pairs are written down once. An answer
// added to the enumeration must join this list too, or its button yields std::nullopt.
std::optional<MessageAnswer> AnswerOf(QMessageBox::StandardButton button) {
    for (const MessageAnswer answer :
         {MessageAnswer::Ok, MessageAnswer::Cancel, MessageAnswer::Yes, MessageAnswer::No,
          MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore}) {
        if (QtButtonOf(answer) == button) {
            return answer;
        }
    }
    return std::nullopt;
}

QString DisplayText(const std::string& text) {
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The pairs go first: replacing lone CRs before them would turn "a\r\nb" into "a\n\nb", a
    // blank line too many.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QtDialogs::~QtDialogs() {
    SetBusyPointer(false);
}

MessageAnswer QtDialogs::ShowMessage(const Message& message) {
    QMessageBox box(
        QtIconOf(message.icon),
        QString::fromUtf8(message.title.data(), static_cast<qsizetype>(message.title.size())),
        DisplayText(message.text), QtButtonsOf(message.buttons), QApplication::activeWindow());
    // Texts such as "<no media files found>" would otherwise pass for markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QtButtonOf(DefaultAnswer(message)));
    const MessageAnswer escape = EscapeAnswer(message.buttons);
    // Pressing Escape or closing the box counts as this button.
    box.setEscapeButton(QtButtonOf(escape));
    box.exec();
    // A click that maps to no standard button comes back as NoButton, which matches no answer, so
    // the escape answer is returned.
    const auto pressed = AnswerOf(box.standardButton(box.clickedButton()));
    return pressed.value_or(escape);
}

void QtDialogs::SetBusyPointer(bool busy) {
    // The override cursor is a stack; only the changes push or pop, so busy twice
    // and normal once ends normal.
    if (busy == busy_ || QGuiApplication::instance() == nullptr) {
        // Without an application there is no cursor to override; busy_ keeps its value, so no
        // later restore is owed for a push that did not happen.
        return;
    }
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    busy_ = busy;
}

}  // namespace orphanix
