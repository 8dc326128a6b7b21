// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

#include "shell/OverwritePrompt.h"

class QPushButton;
class QWidget;

namespace orphanix {

// The overwrite prompt on screen: the question with a picture beside it and the
// four answers. The answer given last has the focus, so Enter repeats it; Esc
// presses Cancel; the close box gives no answer and the file is kept.
class OverwriteDialog final : public QDialog {
    Q_OBJECT

  public:
    OverwriteDialog(OverwritePrompt& prompt, QWidget* parent = nullptr);

    QPushButton* Button(OverwriteAnswer answer) const;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The close box and the system menu; Esc is taken first, as Cancel.
    void reject() override;

  private:
    void Answer(OverwriteAnswer answer);

    OverwritePrompt& prompt_;
    std::array<QPushButton*, 4> buttons_{};
};

// Shows the prompt modally over `parent`; returns once it has closed.
void ShowOverwriteDialog(OverwritePrompt& prompt, QWidget* parent);

// Asks each overwrite question in a fresh prompt over the window in front (the
// results window during a move), keeping the last answer in `lastAnswer`.
PromptAsker OnScreenOverwriteAsker(OverwriteAnswer& lastAnswer);

}  // namespace orphanix
