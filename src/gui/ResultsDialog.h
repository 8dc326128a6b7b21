// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <cstddef>

#include "fileops/MoveOrder.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace orphanix {

class ResultsWindow;
struct ResultsWindowServices;

// The results window on screen: the log of the move as it grows, the file under
// way, a bar of the bytes done of the bytes checked with the speed and the time
// left, and the copy, explore and close buttons, which stay disabled until the run
// has ended. While it goes on, Cancel (and Esc, and the close box) stops it after
// the file under way. The run starts once the window is on screen.
class ResultsDialog final : public QDialog {
    Q_OBJECT

  public:
    ResultsDialog(ResultsWindow& window, QWidget* parent = nullptr);

    QPlainTextEdit* LogBox() const { return logBox_; }
    QProgressBar* Progress() const { return progress_; }
    QPushButton* CopyButton() const { return copyButton_; }
    QPushButton* ExploreButton() const { return exploreButton_; }
    QPushButton* CloseButton() const { return closeButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QLabel* StatusLabel() const { return statusLabel_; }
    QLabel* RateLabel() const { return rateLabel_; }
    QPushButton* UndoButton() const { return undoButton_; }
    QLabel* ManifestLabel() const { return manifestLabel_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Esc and the close box: Cancel while the run goes on, close once it has ended.
    void reject() override;

  private:
    void Activate();
    void Cancel();
    // "Undo this Move": the restore of the run's manifest, in its own results window.
    void Undo();
    // Brings the window up to date with the run: at most every so often while it
    // goes on, unless `now`; always once it has ended.
    void Show(bool now = false);
    void ShowProgress();

    ResultsWindow& window_;
    QPlainTextEdit* logBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* exploreButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* rateLabel_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QLabel* manifestLabel_ = nullptr;
    std::size_t shownLogLength_ = 0;
    QElapsedTimer sinceShown_;
};

// Loads the results window for `order`, modal over `parent`, runs the move in it
// and returns once the user has closed it.
void ShowMoveResults(MoveOrder order, const ResultsWindowServices& services, QWidget* parent);

}  // namespace orphanix
