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

// The results window on screen: the log of the move as it grows, a progress bar of
// the entries done, and the copy, explore and close buttons, which stay disabled
// (and Esc and the close box with them) until the run has ended. The run starts
// once the window is on screen.
class ResultsDialog final : public QDialog {
    Q_OBJECT

  public:
    ResultsDialog(ResultsWindow& window, QWidget* parent = nullptr);

    QPlainTextEdit* LogBox() const { return logBox_; }
    QProgressBar* Progress() const { return progress_; }
    QPushButton* CopyButton() const { return copyButton_; }
    QPushButton* ExploreButton() const { return exploreButton_; }
    QPushButton* CloseButton() const { return closeButton_; }
    QPushButton* UndoButton() const { return undoButton_; }
    QLabel* ManifestLabel() const { return manifestLabel_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Esc and the close box: only once the run has ended.
    void reject() override;

  private:
    void Activate();
    // "Undo this Move": the restore of the run's manifest, in its own results window.
    void Undo();
    // Brings the window up to date with the run: at most every so often while it
    // goes on, unless `now`; always once it has ended.
    void Show(bool now = false);

    ResultsWindow& window_;
    QPlainTextEdit* logBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* exploreButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QLabel* manifestLabel_ = nullptr;
    std::size_t shownLogLength_ = 0;
    QElapsedTimer sinceShown_;
};

// Loads the results window for `order`, modal over `parent`, runs the move in it
// and returns once the user has closed it.
void ShowMoveResults(MoveOrder order, const ResultsWindowServices& services, QWidget* parent);

}  // namespace orphanix
