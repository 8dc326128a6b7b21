// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <cstddef>
#include <optional>
#include <string>

#include "fileops/RestoreRun.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace orphanix {

class RestoreWindow;
struct RestoreWindowServices;

// A manifest's entries with check boxes (from, to, size): the ones checked are
// restored. It opens `manifest` (the last one of the target folder) and another
// one on request.
class RestoreDialog final : public QDialog {
    Q_OBJECT

  public:
    RestoreDialog(const std::string& manifest, QWidget* parent = nullptr);

    // Shows the entries of `manifest`; false (with a line saying why) when it
    // cannot be read.
    bool Open(const std::string& manifest);
    // The restore of the checked entries; nothing without a manifest.
    std::optional<RestoreOrder> Order() const;

    QTreeWidget* Entries() const { return entries_; }
    QPushButton* RestoreButton() const { return restoreButton_; }

  private:
    void OpenAnother();

    std::string manifest_;
    QLabel* manifestLabel_ = nullptr;
    QTreeWidget* entries_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
};

// The results window of a restore: its log as it grows, a progress bar of the
// entries done, and Close once it has ended.
class RestoreResultsDialog final : public QDialog {
    Q_OBJECT

  public:
    RestoreResultsDialog(RestoreWindow& window, QWidget* parent = nullptr);

    QPlainTextEdit* LogBox() const { return logBox_; }
    QProgressBar* Progress() const { return progress_; }
    QPushButton* CloseButton() const { return closeButton_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

  private:
    void Show(bool now = false);

    RestoreWindow& window_;
    QPlainTextEdit* logBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    std::size_t shownLogLength_ = 0;
    QElapsedTimer sinceShown_;
};

// Runs `order` in a restore results window, modal over `parent`.
void ShowRestoreResults(RestoreOrder order, const RestoreWindowServices& services, QWidget* parent);

// "Restore Moved Files...": the entries of `manifest` (or of one the user opens),
// then the restore of the checked ones.
void ShowRestoreMovedFiles(const std::string& manifest, const RestoreWindowServices& services,
                           QWidget* parent);

}  // namespace orphanix
