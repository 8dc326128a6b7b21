// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>
#include <optional>
#include <string>

#include "platform/Dialogs.h"

namespace orphanix {

// How a message box of the behaviour becomes a QMessageBox.
QMessageBox::Icon QtIconOf(MessageIcon icon);
QMessageBox::StandardButtons QtButtonsOf(MessageButtons buttons);
QMessageBox::StandardButton QtButtonOf(MessageAnswer answer);
// The answer of a pressed button; std::nullopt for a button no box of ours has.
std::optional<MessageAnswer> AnswerOf(QMessageBox::StandardButton button);
// CR LF line breaks as a QMessageBox shows them.
QString DisplayText(const std::string& text);

// Message boxes on QMessageBox over the active window, the busy pointer as the
// application's override cursor.
class QtDialogs final : public Dialogs {
  public:
    ~QtDialogs() override;

    MessageAnswer ShowMessage(const Message& message) override;
    void SetBusyPointer(bool busy) override;

  private:
    bool busy_ = false;
};

}  // namespace orphanix
