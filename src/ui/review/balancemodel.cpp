/*
 * Presents a balance table of the settings document as an editable Qt table model, together with a
 * proxy that filters rows by their header text and sorts numbers with blank cells last. The model
 * holds the table computed for the current kind, options and target. It can also hold a second
 * table over a reference block, so that a changed cell shows its old and new text, a percentage
 * and a highlight. Edits go through applyRelative, which plans the change against the document,
 * applies it through the document, and on failure emits refused with the reason. setKind resets
 * the model, while the other setters recompute in place through refresh.
 */
#include "review/balancemodel.h"

#include "editors/currentselection.h"
#include "model/catalogue.h"
#include "platform/textconv.h"
#include "shell/settingsdocument.h"

#include <QBrush>
#include <QColor>
#include <QPixmap>

#include <cmath>

namespace qrvn::ui {

using namespace core::balance;

BalanceModel::BalanceModel(SettingsDocument& document, const PictureSource* pictures, QObject* parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_pictures(pictures)
{
    // Starts on the vehicle table with the default options.
    m_table = computeTable(m_document.block(), Kind::Vehicles, m_options);
}

void BalanceModel::setKind(Kind kind)
{
    // A change of kind alters both rows and columns, so it needs a full reset rather than
    // refresh's dataChanged.
    beginResetModel();
    m_table = computeTable(m_document.block(), kind, m_options, m_target);
    // The reference table is rebuilt for the same kind, because cells are compared with it by
    // position.
    if (m_reference)
        m_referenceTable = computeTable(*m_reference, kind, m_options, m_target);
    endResetModel();
}

void BalanceModel::setOptions(const Options& options)
{
    m_options = options;
    refresh();
}

void BalanceModel::setTarget(std::optional<ObjectRef> target)
{
    m_target = target;
    refresh();
}

void BalanceModel::setReference(std::optional<core::SettingsBlock> reference)
{
    m_reference = std::move(reference);
    refresh();
}

void BalanceModel::refresh()
{
    // Recomputes the values in place and keeps the row and column layout, so signalling changed
    // data is enough.
    recompute(m_table, Arithmetic(m_document.block(), m_options), m_target);
    if (m_reference) {
        // Cells are compared by row position, so a reference table of another kind or another
        // length is rebuilt from scratch instead of recomputed.
        if (m_referenceTable.kind != m_table.kind || m_referenceTable.rows.size() != m_table.rows.size())
            m_referenceTable = computeTable(*m_reference, m_table.kind, m_options, m_target);
        else
            recompute(m_referenceTable, Arithmetic(*m_reference, m_options), m_target);
    }
    // An empty table has no valid last index, so no dataChanged is sent for it.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // Row headers show the record names and pictures, which edits can change, so they are
    // refreshed too; max keeps the range valid when there are no rows.
    emit headerDataChanged(Qt::Vertical, 0, std::max(rowCount() - 1, 0));
}

int BalanceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int BalanceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QString BalanceModel::cellText(int row, int column) const
{
    const Column& c = m_table.columns[std::size_t(column)];
    const double v = m_table.rows[std::size_t(row)].values[std::size_t(column)];
    const QString now = QString::fromStdString(core::balance::cellText(m_document.block(), c, v));
    if (!m_reference)
        return now;
    // Relies on the reference table having the same rows as the current one, which setKind and
    // refresh maintain.
    const double old = m_referenceTable.rows[std::size_t(row)].values[std::size_t(column)];
    // NaN never equals NaN, so two blanks are tested separately; an unchanged cell shows only its
    // current text.
    if (old == v || (std::isnan(old) && std::isnan(v)))
        return now;
    QString text =
        QString::fromStdString(core::balance::cellText(*m_reference, c, old)) + QStringLiteral(" \u2192 ") + now;
    // A percentage is shown only for two numbers with a non-zero old value, and never for
    // reference fields. Example: old 200 and new 250 give (250-200)/200*100 = " (+25.0 %)"; for a
    // drop, the minus sign comes from the number itself.
    if (!std::isnan(old) && !std::isnan(v) && old != 0 && !(c.field && c.field->ref != core::Ref::None))
        text += QStringLiteral(" (%1%2 %)")
                    .arg(v > old ? QStringLiteral("+") : QString())
                    .arg((v - old) / std::abs(old) * 100, 0, 'f', 1);
    return text;
}

QVariant BalanceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const auto row = std::size_t(index.row());
    const auto column = std::size_t(index.column());
    const double v = m_table.rows[row].values[column];
    const Column& c = m_table.columns[column];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::EditRole:
        // A blank (NaN) cell gives an empty edit value.
        return std::isnan(v) ? QVariant() : QVariant(v);
    case SortRole:
        // NaN sorts after every number, whichever way.
        return std::isnan(v) ? QVariant() : QVariant(v);
    case Qt::TextAlignmentRole:
        // References and booleans are left-aligned like text, and numbers are right-aligned.
        return c.field && (c.field->ref != core::Ref::None || c.field->type == core::FieldType::Bool8)
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A cell that differs from the reference gets the highlight, which overrides the tint of
        // computed columns.
        if (m_reference) {
            const double old = m_referenceTable.rows[row].values[column];
            if (old != v && !(std::isnan(old) && std::isnan(v)))
                return QBrush(QColor(255, 236, 170));
        }
        // Stored columns keep the default background; computed columns get a light tint.
        if (c.stored())
            return {};
        return QBrush(QColor(240, 244, 250));
    default:
        return {};
    }
}

QVariant BalanceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        const Column& c = m_table.columns[std::size_t(section)];
        if (role == Qt::DisplayRole)
            return QString::fromStdString(c.title);
        if (role == Qt::ToolTipRole)
            return QStringLiteral("%1 (%2)").arg(QString::fromStdString(c.key),
                                                 c.stored() ? QStringLiteral("stored") : QStringLiteral("computed"));
        return {};
    }
    if (section < 0 || section >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return rowTitle(section);
    // Weapons and warheads get no picture. Infantry and structure groups map to their own picture
    // kinds, and every other group maps to vehicle pictures.
    if (role == Qt::DecorationRole && m_pictures && m_table.kind != Kind::Weapons && m_table.kind != Kind::Warheads) {
        const ObjectRef o = objectAt(section);
        const PictureSource::Kind k = o.group == core::GroupId::Infantry     ? PictureSource::Kind::Infantry
                                      : o.group == core::GroupId::Structures ? PictureSource::Kind::Structure
                                                                             : PictureSource::Kind::Vehicle;
        const QPixmap p = m_pictures->pixmap(k, o.record);
        if (!p.isNull())
            return p.scaledToHeight(24, Qt::SmoothTransformation);
    }
    return {};
}

QString BalanceModel::rowTitle(int row) const
{
    const Row& r = m_table.rows[std::size_t(row)];
    // The id and the name are joined by two spaces; the name is code-page bytes, so it is
    // converted first.
    return QString::fromStdString(r.id) + QStringLiteral("  ") + fromCodePage(r.name);
}

ObjectRef BalanceModel::objectAt(int row) const
{
    return ObjectRef{groupOf(m_table.kind), m_table.rows[std::size_t(row)].record};
}

Qt::ItemFlags BalanceModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only numeric columns are editable, and their edits run through applyRelative.
    if (index.isValid() && m_table.columns[std::size_t(index.column())].numeric())
        f |= Qt::ItemIsEditable;
    return f;
}

bool BalanceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // A non-string value is formatted with up to ten significant digits. It is then prefixed with
    // "=" and parsed like any other relative-change text; e.g. 12.5 becomes "=12.5".
    const QString text =
        value.typeId() == QMetaType::QString ? value.toString() : QString::number(value.toDouble(), 'g', 10);
    const QString problem = applyRelative({index.row()}, index.column(), QStringLiteral("=") + text);
    if (!problem.isEmpty()) {
        emit refused(problem);
        return false;
    }
    return true;
}

QString BalanceModel::applyRelative(const std::vector<int>& rows, int column, const QString& text)
{
    // Returns the problem as text, or an empty string on success.
    if (column < 0 || column >= columnCount() || rows.empty())
        return QStringLiteral("Choose the rows and the column to change.");
    const Column& c = m_table.columns[std::size_t(column)];
    if (!c.numeric())
        return QStringLiteral("%1 is not a number a relative change can apply to.")
            .arg(QString::fromStdString(c.title));
    const auto op = parseRelativeOp(text.toStdString());
    // parseRelativeOp yields either an operation or a problem text, and the problem text is
    // returned as it is.
    if (const auto* problem = std::get_if<std::string>(&op))
        return QString::fromStdString(*problem);
    std::vector<int> records;
    // Rows are positions in this model's table and must be in range; they are turned into record
    // numbers for the plan.
    for (int r : rows)
        records.push_back(m_table.rows[std::size_t(r)].record);
    const RelativePlan plan =
        planRelativeChange(m_document.block(), *c.field, c.element, records, std::get<RelativeOp>(op));
    // All of the plan's problems are reported together, one per line, and the document is left
    // unchanged.
    if (!plan.ok()) {
        QString message;
        for (const std::string& p : plan.problems)
            message += QString::fromStdString(p) + QLatin1Char('\n');
        return message.trimmed();
    }
    // The change goes through the document as a workbench change labelled with the plan's label.
    m_document.apply(core::ChangeKind::Workbench, QString::fromStdString(plan.label), [&plan](core::SettingsBlock& b) {
        applyRelativePlan(b, plan);
    });
    return {};
}

void BalanceFilter::setText(const QString& text)
{
    m_text = text;
    // invalidateFilter makes the proxy run filterAcceptsRow again for every row.
    invalidateFilter();
}

bool BalanceFilter::filterAcceptsRow(int row, const QModelIndex& /*parent*/) const
{
    if (m_text.isEmpty())
        return true;
    // Matches the row header text, so the id and the name can both be searched, without regard to
    // case.
    return sourceModel()->headerData(row, Qt::Vertical).toString().contains(m_text, Qt::CaseInsensitive);
}

bool BalanceFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant l = sourceModel()->data(left, sortRole());
    const QVariant r = sourceModel()->data(right, sortRole());
    // Invalid values are blank cells. Two blanks compare equal; otherwise the blank is placed
    // after the number in either order.
    if (!l.isValid() || !r.isValid()) {
        if (l.isValid() == r.isValid())
            return false;
        // The view reverses the order for descending: a blank is "less" there so it still ends last.
        return sortOrder() == Qt::AscendingOrder ? l.isValid() : !l.isValid();
    }
    // Two numbers are compared as doubles.
    return l.toDouble() < r.toDouble();
}

}  // namespace qrvn::ui
