// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>

#include "shell/AboutBox.h"

class QLabel;
class QWidget;

namespace orphanix {

// The About box: icon, name, version, copyright, disclaimer and the donation line.
// A click anywhere but on the web address, or Esc, closes it. The address (reached
// with Tab, activated by a click, Enter or Space) shows the busy pointer and calls
// `openWebAddress`; the box stays open and the busy pointer lasts until the mouse
// moves over the rest of the window or the box closes.
class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    AboutDialog(const AboutTexts& texts, const QIcon& applicationIcon,
                std::function<void()> openWebAddress, QWidget* parent = nullptr);
    ~AboutDialog() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void OpenWebAddress();
    void ShowNormalPointer();

    std::function<void()> openWebAddress_;
    QWidget* clickCatcher_ = nullptr;
    QLabel* webAddress_ = nullptr;
    bool busyPointerShown_ = false;
};

}  // namespace orphanix
