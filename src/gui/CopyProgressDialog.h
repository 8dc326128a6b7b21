// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "fileops/UsedFilesCopy.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace orphanix {

// The small window of the copy button's run: the file under way, a bar of the
// bytes done with the speed and the time left, and Cancel (also Esc and the close
// box), which stops the copy after the file under way. It shows itself at the
// first file and hides once all are done.
class CopyProgressDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit CopyProgressDialog(QWidget* parent = nullptr);

    // Shows `status` (at most every so often, unless it must be seen now) and lets
    // the window take its input; false once Cancel has been pressed.
    bool Show(const CopyStatus& status);

    QLabel* StatusLabel() const { return statusLabel_; }
    QLabel* RateLabel() const { return rateLabel_; }
    QProgressBar* Progress() const { return progress_; }
    QPushButton* CancelButton() const { return cancelButton_; }

  protected:
    void reject() override;

  private:
    void Cancel();

    QLabel* statusLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* rateLabel_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool cancelled_ = false;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceShown_;
};

}  // namespace orphanix
