// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/AuditDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/FileSystem.h"

namespace orphanix {

namespace {

// Runs an audit from a window and shows its rows while they come in. StartAudit hands the typed
// folder to the view and starts a timer; each tick asks the view for news, lets the table model
// announce new rows and has Render fit the buttons, status and progress bar to the view's state.
// The model reads the rows straight from the view and keeps only the count it has announced, and a
// sorting proxy stands between it and the table. Opening a row goes back through that proxy to the
// folder's bytes.
QString Shown(const std::string& text) {
    return QString::fromStdString(text);
}

constexpr int kPollMs = 100;

}  // namespace

// Gives the count announced to Qt, not the view's own, so the table never meets a row before
// Refresh has reported it. Cells have no children, hence 0 below a valid parent.
int AuditTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int AuditTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kAuditColumnCount;
}

QVariant AuditTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shownRows_) {
        return {};
    }
    const FolderAudit& row = view_.Rows()[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<AuditColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return Shown(AuditView::CellText(row, column));
        case Qt::ToolTipRole:
            // A folder cell always has a tooltip, the other cells only when their row has an
            // error, which then follows the folder on a second line.
            return column == AuditColumn::Folder || !row.error.empty()
                       ? QVariant(Shown(AuditView::CellText(row, AuditColumn::Folder) +
                                        (row.error.empty() ? "" : "\n" + row.error)))
                       : QVariant();
        // The proxy sorts by this role. Figures go out as 64-bit integers, because as text 1000
        // would come before 900.
        case Qt::UserRole:
            if (column == AuditColumn::Folder) {
                return Shown(AuditView::CellText(row, column));
            }
            return QVariant::fromValue<qlonglong>(AuditView::SortValue(row, column));
        case Qt::UserRole + 1:  // the folder's bytes as the system holds them
            // The shown text is decoded as UTF-8, and a name in other bytes would not survive the
            // way back. OpenRow needs the exact name.
            return QByteArray::fromStdString(row.folder);
        case Qt::TextAlignmentRole:
            return column == AuditColumn::Folder ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant AuditTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kAuditColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return Shown(AuditView::ColumnTitle(static_cast<AuditColumn>(section)));
}

// Fewer rows than announced mean a new audit and reset the table. More are taken as added at the
// end: with 3 announced and 5 present, rows 3 to 4 are inserted. Rows already shown must therefore
// keep their places during a run.
void AuditTableModel::Refresh() {
    const int rows = static_cast<int>(view_.Rows().size());
    if (rows < shownRows_) {
        beginResetModel();
        shownRows_ = rows;
        endResetModel();
    } else if (rows > shownRows_) {
        beginInsertRows(QModelIndex(), shownRows_, rows - 1);
        // The count has to change between the begin and end calls, as Qt asks for it again when
        // the insertion ends.
        shownRows_ = rows;
        endInsertRows();
    }
}

// The file system is kept by reference and has to outlive the window.
AuditDialog::AuditDialog(const FileSystem& fileSystem,
                         std::function<void(const std::string&)> openFolder,
                         const std::string& startFolder, QWidget* parent)
    : QDialog(parent), fileSystem_(fileSystem), openFolder_(std::move(openFolder)) {
    setWindowTitle(QStringLiteral("Audit a Folder Tree"));
    auto* layout = new QVBoxLayout(this);

    auto* folderRow = new QHBoxLayout;
    auto* folderLabel = new QLabel(QStringLiteral("&Folder:"), this);
    // Decoded as a file name, which StartAudit undoes with encodeName.
    folderBox_ = new QLineEdit(QFile::decodeName(QByteArray::fromStdString(startFolder)), this);
    folderBox_->setAccessibleName(QStringLiteral("Folder"));
    folderLabel->setBuddy(folderBox_);
    browseButton_ = new QToolButton(this);
    browseButton_->setIcon(QIcon::fromTheme(QStringLiteral("folder-open")));
    browseButton_->setText(QStringLiteral("..."));
    browseButton_->setToolTip(QStringLiteral("Choose the folder of the tree"));
    auditButton_ = new QPushButton(QStringLiteral("&Audit"), this);
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folderBox_, 1);
    folderRow->addWidget(browseButton_);
    folderRow->addWidget(auditButton_);
    layout->addLayout(folderRow);

    model_ = new AuditTableModel(view_, this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(Qt::UserRole);
    sorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
    table_ = new QTableView(this);
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    // Puts the largest reclaimable figure on top. The proxy sorts dynamically by default, so rows
    // that arrive during a run fall into this order too.
    table_->sortByColumn(static_cast<int>(AuditColumn::Reclaimable), Qt::DescendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all sections, which would overwrite it, and setModel, without which
    // the section does not exist yet.
    header->setSectionResizeMode(static_cast<int>(AuditColumn::Folder), QHeaderView::Stretch);
    table_->setToolTip(QStringLiteral("Double-click a folder to open it in the main window"));
    table_->installEventFilter(this);
    layout->addWidget(table_, 1);

    auto* bottomRow = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(true);
    status_ = new QLabel(this);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cancelButton_ = new QPushButton(QStringLiteral("Close"), this);
    // Push buttons in a dialog are auto-default, so Enter in the folder box would press one of
    // them besides starting the audit through returnPressed.
    for (QPushButton* button : {auditButton_, cancelButton_}) {
        button->setAutoDefault(false);
    }
    bottomRow->addWidget(status_, 1);
    bottomRow->addWidget(progress_);
    bottomRow->addWidget(cancelButton_);
    layout->addLayout(bottomRow);

    connect(browseButton_, &QToolButton::clicked, this, &AuditDialog::ChooseFolder);
    connect(auditButton_, &QPushButton::clicked, this, &AuditDialog::StartAudit);
    connect(folderBox_, &QLineEdit::returnPressed, this, &AuditDialog::StartAudit);
    connect(cancelButton_, &QPushButton::clicked, this, &AuditDialog::reject);
    connect(table_, &QTableView::doubleClicked, this, &AuditDialog::OpenRow);
    connect(&poll_, &QTimer::timeout, this, &AuditDialog::Poll);
    poll_.setInterval(kPollMs);

    resize(860, 520);
    Render();
}

AuditDialog::~AuditDialog() {
    // No tick may reach the models while they are being taken down.
    poll_.stop();
    view_.Cancel();
    // The list and its models go before the rows they show (the children of the
    // window would otherwise outlive them).
    table_->setModel(nullptr);
    // The proxy goes before the model it reads from. A deleted child leaves its parent's list, so
    // the window does not delete either one again.
    delete sorted_;
    delete model_;
}

void AuditDialog::ChooseFolder() {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Audit a Folder Tree"), folderBox_->text());
    // A cancelled picker returns an empty string; the box then keeps its text and no audit starts.
    if (!chosen.isEmpty()) {
        folderBox_->setText(QDir::toNativeSeparators(chosen));
        StartAudit();
    }
}

// A relative folder counts from the current directory: with /home/a as that directory,
// "takes/../mix" becomes /home/a/mix. Empty input is never made absolute, so it cannot start an
// audit of the current directory by accident.
void AuditDialog::StartAudit() {
    QString typed = folderBox_->text().trimmed();
    if (!typed.isEmpty() && !QDir::isAbsolutePath(typed)) {
        typed = QDir::current().absoluteFilePath(typed);
    }
    const std::string root = QFile::encodeName(QDir::cleanPath(typed)).toStdString();
    if (!typed.isEmpty() && view_.Start(root, fileSystem_)) {
        poll_.start();
    }
    // Done at once rather than at the first tick 100 ms later, so the table and buttons show the
    // outcome of the press immediately.
    model_->Refresh();
    Render();
    if (!view_.Running() && typed.isEmpty()) {
        // Has to come after Render, which writes the view's own status into the same label.
        status_->setText(QStringLiteral("Choose a folder and press Audit."));
    }
}

void AuditDialog::Poll() {
    if (view_.Poll()) {
        model_->Refresh();
        Render();
    }
    // The end of a run needs its own Render, since the view may have no news to report in that
    // tick and the buttons would stay in their running state.
    if (!view_.Running()) {
        poll_.stop();
        Render();
    }
}

void AuditDialog::Render() {
    const bool running = view_.Running();
    status_->setText(Shown(view_.StatusText()));
    cancelButton_->setText(running ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    auditButton_->setEnabled(!running);
    browseButton_->setEnabled(!running);
    folderBox_->setReadOnly(running);
    progress_->setVisible(running);
    if (view_.Walking()) {
        progress_->setRange(0, 0);  // busy: the count of folders is not known yet
    } else {
        // The maximum is at least 1 because a range of 0 to 0 would bring back the busy display.
        // With 12 folders found and 5 rows in, the bar stands at 5 of 12.
        progress_->setRange(0, static_cast<int>(std::max<std::size_t>(1, view_.Found())));
        progress_->setValue(static_cast<int>(view_.Rows().size()));
    }
}

void AuditDialog::OpenRow(const QModelIndex& index) {
    if (!index.isValid() || !openFolder_) {
        return;
    }
    // The index belongs to the proxy, so the data is asked of the proxy, which maps the sorted
    // position to the model's row.
    const QByteArray folder =
        sorted_->data(index.siblingAtColumn(0), Qt::UserRole + 1).toByteArray();
    openFolder_(folder.toStdString());
}

// Escape, the Close button and the window's own close button all end up here. During a run they
// only cancel; the timer goes on until the view has stopped, and a later call then closes the
// window.
void AuditDialog::reject() {
    if (view_.Running()) {
        view_.Cancel();  // the audit ends with what it found; the window stays
        return;
    }
    QDialog::reject();
}

bool AuditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenRow(table_->currentIndex());
            // Keeps the key from the table and the dialog; other keys, such as the arrows, go on
            // as usual.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowAuditDialog(QWidget& parent, const FileSystem& fileSystem, const std::string& startFolder,
                     std::function<void(const std::string&)> openFolder) {
    // An open window is found among the parent's direct children and brought to the front. It
    // keeps the callback and folder it was made with, and the ones passed now are not used.
    auto* dialog = parent.findChild<AuditDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) {
        dialog = new AuditDialog(fileSystem, std::move(openFolder), startFolder, &parent);
        // Closing deletes the dialog, so the next call after that builds a new one with the
        // arguments of that call.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace orphanix
