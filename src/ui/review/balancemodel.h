#pragma once
// The workbench's table model: one kind's rows with their stored and computed columns, the
// identifier, name and picture in the row header (so they stay in view while the columns
// scroll), edits and relative changes through the document's one change path, and the values of
// a reference set beside the live ones in compare mode.

#include "balance/balancetable.h"
#include "balance/relativechange.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <optional>

namespace qrvn::ui {

class PictureSource;
class SettingsDocument;

class BalanceModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    /// The value to sort by: the number, NaN last.
    static constexpr int SortRole = Qt::UserRole + 1;

    BalanceModel(SettingsDocument& document, const PictureSource* pictures, QObject* parent = nullptr);

    core::balance::Kind kind() const { return m_table.kind; }
    void setKind(core::balance::Kind kind);
    const core::balance::Options& options() const { return m_options; }
    void setOptions(const core::balance::Options& options);
    void setTarget(std::optional<core::balance::ObjectRef> target);
    /// Compare mode: every cell beside its value in `reference`; nothing for none.
    void setReference(std::optional<core::SettingsBlock> reference);
    bool comparing() const { return m_reference.has_value(); }

    const core::balance::Table& table() const { return m_table; }
    /// Recomputes every value from the live settings.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    /// Applies a relative change ("+10 %", "x1.2", "-50", "= 300") to column `column` of `rows`
    /// as one change; the message of what stopped it, or empty.
    QString applyRelative(const std::vector<int>& rows, int column, const QString& text);
    /// The row header text: "2TNK  Medium Tank".
    QString rowTitle(int row) const;
    /// The object of a row (objects only).
    core::balance::ObjectRef objectAt(int row) const;

signals:
    /// An edit was refused; the message says why.
    void refused(const QString& message);

private:
    QString cellText(int row, int column) const;

    SettingsDocument& m_document;
    const PictureSource* m_pictures;
    core::balance::Options m_options;
    std::optional<core::balance::ObjectRef> m_target;
    core::balance::Table m_table;
    std::optional<core::SettingsBlock> m_reference;
    core::balance::Table m_referenceTable;
};

/// Sorts by number and keeps the rows whose identifier or name holds the filter text.
class BalanceFilter final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setText(const QString& text);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    /// Blank cells (no value) sort after every number in either order.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString m_text;
};

}  // namespace qrvn::ui
