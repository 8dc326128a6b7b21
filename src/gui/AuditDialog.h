// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>

#include "shell/AuditView.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;

namespace orphanix {

class FileSystem;

// The rows of the audit window: one project folder (or unreadable folder) each,
// added as the audit finds them. Sorts by the figures, not by their texts.
class AuditTableModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit AuditTableModel(const AuditView& view, QObject* parent = nullptr)
        : QAbstractTableModel(parent), view_(view) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The view's rows changed: a new audit (all of them) or rows added at the end.
    void Refresh();

  private:
    const AuditView& view_;
    int shownRows_ = 0;
};

// File > "Audit a Folder Tree...": asks for a folder, audits the tree below it on
// a thread of its own with a progress bar and Cancel, and lists the project folders
// with their figures in sortable columns. A double-click (or Enter) on a row opens
// that folder in the main window; Escape cancels a running audit, else closes.
class AuditDialog final : public QDialog {
    Q_OBJECT

  public:
    AuditDialog(const FileSystem& fileSystem, std::function<void(const std::string&)> openFolder,
                const std::string& startFolder, QWidget* parent = nullptr);
    ~AuditDialog() override;

    // Audits the folder that the folder box shows.
    void StartAudit();
    const AuditView& View() const { return view_; }
    QTableView* Table() const { return table_; }
    QLineEdit* FolderBox() const { return folderBox_; }
    QPushButton* AuditButton() const { return auditButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* Status() const { return status_; }

  protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ChooseFolder();
    void Poll();
    void Render();
    void OpenRow(const QModelIndex& index);

    const FileSystem& fileSystem_;
    std::function<void(const std::string&)> openFolder_;
    AuditView view_;
    AuditTableModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QLineEdit* folderBox_ = nullptr;
    QToolButton* browseButton_ = nullptr;
    QPushButton* auditButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTableView* table_ = nullptr;
    QTimer poll_;
};

// Shows the audit window of `parent` (made on first use; it stays open beside the
// main window, which `openFolder` brings a folder into).
void ShowAuditDialog(QWidget& parent, const FileSystem& fileSystem, const std::string& startFolder,
                     std::function<void(const std::string&)> openFolder);

}  // namespace orphanix
