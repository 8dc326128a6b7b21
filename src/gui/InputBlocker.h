// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace orphanix {

// While a command of the main window runs, its yields let the window repaint; the
// user's clicks and keys on that window wait until the command is done (they are
// dropped), so that no second command starts inside the first. Message boxes and
// other windows the command opens take input as usual.
class InputBlocker final : public QObject {
  public:
    explicit InputBlocker(QWidget& window);
    ~InputBlocker() override;
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> window_;
};

}  // namespace orphanix
