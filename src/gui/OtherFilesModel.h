#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QAbstractListModel>

#include "common/ListObserver.h"
#include "common/OtherFileList.h"
#include "gui/ListHelpers.h"

namespace orphanix {

// The other-files list as a check-box list: an entry is checked when it is
// selected; its tool tip is the file's full path. Every value is read from the
// list when asked, so 100,000 entries cost no more than the list itself.
class OtherFilesModel : public QAbstractListModel, private ListObserver {
    Q_OBJECT

  public:
    // `sessionFolder` gives the folder that the entries' texts are relative to;
    // `setSelected` runs the command of a click on a row's check box.
    OtherFilesModel(OtherFileList& list, std::function<std::string()> sessionFolder,
                    std::function<void(int row, bool selected)> setSelected,
                    QObject* parent = nullptr);
    ~OtherFilesModel() override;
    OtherFilesModel(const OtherFilesModel&) = delete;
    OtherFilesModel& operator=(const OtherFilesModel&) = delete;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The row size for a view of uniform item sizes (Qt::SizeHintRole): set the
    // view's text measure, row height and the room of the check box indicator.
    // Every text is measured now and each inserted one as it comes.
    void SetTextMeasure(std::function<int(std::string_view)> widthOfText);
    // The three at once.
    void SetTextMeasure(std::function<int(std::string_view)> widthOfText, int indicatorWidth,
                        int rowHeight);
    void SetRowHeight(int height);
    void SetIndicatorWidth(int width);

  private:
    void AboutToReset() override;
    void WasReset() override;
    void AboutToInsert(int first, int last) override;
    void WereInserted() override;
    void Changed(int first, int last) override;

    void MeasureAll();

    OtherFileList& list_;
    std::function<std::string()> sessionFolder_;
    std::function<void(int row, bool selected)> setSelected_;
    ItemExtent extent_;
    int insertFirst_ = 0;
    int insertLast_ = -1;
    int toggledRow_ = -1;  // the row whose command is running
    bool toggledRowShown_ = false;
};

}  // namespace orphanix
