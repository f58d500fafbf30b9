/*
 * Lays out the statistics window and drives its recompute cycle. The constructor reads the user
 * option cFirstShow to order the income and payout pages, builds the controls and fills the user
 * tabs. Stat empties and hides both scroll boxes, runs the heir's DoStat under a wait cursor, then
 * sizes each box to what was placed in it and shows it again. Heirs find a page's box by kind
 * through BoxOfKind and fill it with PlaceLines, PlaceLabel and PlaceAmount, so they never depend
 * on which page comes first.
 */
#include "core/ui/tfrmbasestat.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "budget/moneydisplayformat.h"
#include "core/constclass.h"
#include "core/systemcontroller.h"
#include "core/ui/moneyedit.h"
#include "core/ui/windowhelpers.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

// Page kinds, stored on each page and compared with the user's cFirstShow.
const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");
// Name of the dynamic property that carries a page's kind.
const char* kindProperty = "Kind";
// A separator's fixed left edge, its offset below the line's top, and its height, in pixels.
constexpr int separatorLeft = 10;
constexpr int separatorDrop = 8;
constexpr int separatorHeight = 8;
// Cap on a computed label width, unless the caller's minimum is larger.
constexpr int widestLabel = 260;

// The hourglass for as long as it lives, also when a computation throws.
class WaitCursor {
public:
    // The override cursor is stacked: each restore undoes exactly one set, so nested waits end
    // correctly.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfrmBaseStat::TfrmBaseStat(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent)
{
    const TUserOption* options = controller.UserOption.get();
    // Without options, or with cFirstShow "0", income comes first; any other value puts payout
    // first.
    m_payoutFirst = options && options->cFirstShow != incomeKind;
    BuildControls();
    // Must follow BuildControls, since the tabs are filled into tcMain.
    LoadUserTabs();
}

TfrmBaseStat::~TfrmBaseStat()
{
    // The heir is gone by now, and taking the pages down can still signal a page
    // or focus change: nothing may reach its handlers any more.
    disconnect(pcMain, nullptr, this, nullptr);
    disconnect(tcMain, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
}

QString TfrmBaseStat::PageKind(int page) const
{
    // With payout first, page 0 gives (true != true) = false, so payout, and page 1 gives (false
    // != true) = true, so income; with income first the result is the reverse.
    return (page == 0) != m_payoutFirst ? incomeKind : payoutKind;
}

void TfrmBaseStat::BuildControls()
{
    plTop = new QWidget(this);
    plTop->setObjectName(QStringLiteral("plTop"));

    pcMain = new QTabWidget;
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tabFirst = new QWidget;
    tabFirst->setObjectName(QStringLiteral("tabFirst"));
    tabSecond = new QWidget;
    tabSecond->setObjectName(QStringLiteral("tabSecond"));
    // The kind is kept on the page widget as well, so it can be read from the page itself.
    tabFirst->setProperty(kindProperty, PageKind(0));
    tabSecond->setProperty(kindProperty, PageKind(1));
    ScrollBox1 = MakeScrollBox(tabFirst, QStringLiteral("ScrollBox1"));
    ScrollBox2 = MakeScrollBox(tabSecond, QStringLiteral("ScrollBox2"));
    pcMain->addTab(tabFirst, QString());
    pcMain->addTab(tabSecond, QString());

    // Holds only the pages here; an heir may add a chart as a second pane, which showEvent then
    // splits evenly.
    spMain = new QSplitter(Qt::Vertical);
    spMain->setObjectName(QStringLiteral("spMain"));
    spMain->setChildrenCollapsible(false);
    spMain->addWidget(pcMain);

    tcMain = new QTabBar;
    tcMain->setObjectName(QStringLiteral("tcMain"));
    tcMain->setShape(QTabBar::RoundedSouth);
    tcMain->setDrawBase(false);
    tcMain->setExpanding(false);

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    btnStat = new QPushButton(Panel1);
    btnStat->setObjectName(QStringLiteral("btnStat"));
    btnStat->setAutoDefault(false);
    btnClose = new QPushButton(Panel1);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(btnStat);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plTop);
    layout->addWidget(spMain, 1);
    layout->addWidget(tcMain);
    layout->addWidget(Panel1);

    connect(btnStat, &QPushButton::clicked, this, &TfrmBaseStat::Stat);
    // Close rejects the dialog, so the window ends as cancelled.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

QScrollArea* TfrmBaseStat::MakeScrollBox(QWidget* page, const QString& name)
{
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(name);
    // The box keeps the size FitBox gives it, so the area scrolls over it instead of shrinking it
    // to the view.
    scroll->setWidgetResizable(false);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* box = new QWidget;
    box->setObjectName(name + QStringLiteral("Lines"));
    scroll->setWidget(box);
    // The layout sits on the page, so the scroll area fills the whole page.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return scroll;
}

void TfrmBaseStat::LoadUserTabs()
{
    TSystemController& controller = Controller();
    if (!controller.CurrentUser) {
        return;
    }
    m_userName = controller.CurrentUser->cUserName;
    QStringList displayNames;
    RunCommand([&] {
        WindowHelpers::LoadVisibleUsers(controller, m_userName, controller.CurrentUser->cName,
                                        m_userNames, displayNames, tcMain);
    });
    // The tab bar takes no room when no user tab was loaded.
    tcMain->setVisible(tcMain->count() > 0);
    // Connected only after filling, for the same reason as in the maintenance form: the first tab
    // added must not run Stat.
    connect(tcMain, &QTabBar::currentChanged, this, &TfrmBaseStat::TabChanged);
}

void TfrmBaseStat::TabChanged(int index)
{
    if (index < 0 || index >= m_userNames.size()) {
        return;
    }
    m_userName = m_userNames[index];
    ShownUserChanged();
}

void TfrmBaseStat::ShownUserChanged()
{
    Stat();
}

void TfrmBaseStat::DoLoadLanguage()
{
    TSystemController& controller = Controller();
    const QString language = controller.CurrentUserLanguage();
    // There are exactly two pages; each gets the income or payout name by its kind, not by its
    // position.
    for (int page = 0; page < 2; ++page) {
        pcMain->setTabText(page, PageKind(page) == incomeKind ? TConstClass::incomeName(language)
                                                              : TConstClass::payoutName(language));
    }
    btnClose->setText(
        controller.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
}

void TfrmBaseStat::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    // Only the first show sets up sizes, selection and the first computation; later shows keep
    // what the user did.
    if (m_shownOnce) {
        return;
    }
    m_shownOnce = true;
    if (spMain->count() > 1) {
        const int height = spMain->height();
        // Splits the height evenly; the odd pixel goes to the second pane, for example 301 gives
        // 150 and 151.
        spMain->setSizes({height / 2, height - height / 2});
    }
    pcMain->setCurrentIndex(0);
    if (tcMain->count() > 0) {
        // The first tab is the logged-in user.
        tcMain->setCurrentIndex(0);
    }
    btnStat->setFocus();
    if (StatWhenShown()) {
        Stat();
    }
}

void TfrmBaseStat::Stat()
{
    // Disabled so that Stat cannot be started again while it runs; the inner block ends the wait
    // cursor before the button comes back.
    btnStat->setEnabled(false);
    {
        WaitCursor hourglass;
        for (QScrollArea* scroll : {ScrollBox1, ScrollBox2}) {
            // The boxes are emptied and stay hidden while the computation places its lines, and
            // are shown again once fitted.
            ClearBox(scroll->widget());
            scroll->widget()->hide();
        }
        RunCommand([this] { DoStat(); });
        for (QScrollArea* scroll : {ScrollBox1, ScrollBox2}) {
            FitBox(scroll->widget());
            scroll->widget()->show();
        }
    }
    btnStat->setEnabled(true);
}

QScrollArea* TfrmBaseStat::ScrollBoxOfKind(const QString& kind) const
{
    // A kind equal to page 0's gets ScrollBox1; any other value, an unknown kind included, gets
    // ScrollBox2.
    return PageKind(0) == kind ? ScrollBox1 : ScrollBox2;
}

QWidget* TfrmBaseStat::BoxOfKind(const QString& kind) const
{
    return ScrollBoxOfKind(kind)->widget();
}

void TfrmBaseStat::ClearBox(QWidget* box)
{
    // Only direct children are deleted, since deleting a widget also deletes its own children; the
    // list is taken beforehand, so deleting during the loop is fine.
    for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    // Shrunk to nothing, so an empty result leaves no old scroll range behind.
    box->resize(0, 0);
}

void TfrmBaseStat::FitBox(QWidget* box)
{
    const QRect used = box->childrenRect();
    // QRect::right() is left + width - 1: children reaching from x 0 to 399 give 399 + 10 = 409.
    // An empty box has right() and bottom() of -1, which max turns into 0, so the box becomes 10
    // by 10.
    box->resize(std::max(used.right(), 0) + 10, std::max(used.bottom(), 0) + 10);
}

QLabel* TfrmBaseStat::PlaceLabel(QWidget* box, const QString& text, const QRect& rect,
                                 Qt::Alignment alignment)
{
    auto* label = new QLabel(box);
    label->setTextFormat(Qt::PlainText);
    // The caller chooses the horizontal alignment; the text is always centred vertically.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(rect);
    // A name longer than its place shows in full under the mouse.
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    label->setText(shown);
    if (shown != text) {
        label->setToolTip(WindowHelpers::PlainToolTip(text));
    }
    label->show();
    return label;
}

MoneyEdit* TfrmBaseStat::PlaceAmount(QWidget* box, Money amount, const QRect& rect)
{
    auto* field = new MoneyEdit(box);
    // The display format is read from the MainForm texts on each call, so each field follows the
    // current setting.
    const MoneyDisplayFormat format(
        Controller().Text(QStringLiteral("MainForm"), QStringLiteral("edtMoneyDisplayFormat")));
    field->SetLimits(15, format.Decimals(), true);
    field->SetDisplayFormat(format.Decimals(), format.Grouped());
    field->SetValue(amount);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    field->setGeometry(rect);
    field->show();
    return field;
}

void TfrmBaseStat::PlaceLines(QWidget* box, const QList<StatLine>& lines,
                              const LineMetrics& metrics, int& top)
{
    // With the defaults: left 0 + labelWidth 180 + gap 5 puts the field at x 185, and each control
    // is step 22 - 2 = 20 high.
    const int fieldLeft = metrics.left + metrics.labelWidth + metrics.gap;
    const int height = metrics.step - 2;
    for (const StatLine& line : lines) {
        const QRect labelRect(metrics.left, top + metrics.labelDrop, metrics.labelWidth, height);
        switch (line.kind) {
            case StatLine::Kind::Amount:
                PlaceLabel(box, line.label, labelRect, Qt::AlignRight);
                PlaceAmount(box, line.amount, QRect(fieldLeft, top, metrics.fieldWidth, height));
                break;
            // A heading is centred across label and field together; with the defaults it is 185 +
            // 120 - 0 = 305 wide.
            case StatLine::Kind::Heading:
                PlaceLabel(box, line.label,
                           QRect(metrics.left, top + metrics.labelDrop,
                                 fieldLeft + metrics.fieldWidth - metrics.left, height),
                           Qt::AlignHCenter);
                break;
            case StatLine::Kind::Label:
                PlaceLabel(box, line.label, labelRect, Qt::AlignRight);
                break;
            // A separator takes its width from the line, not from the metrics, and sits at a fixed
            // left edge.
            case StatLine::Kind::Separator: {
                auto* rule = new QFrame(box);
                rule->setFrameShape(QFrame::HLine);
                rule->setFrameShadow(QFrame::Sunken);
                rule->setGeometry(separatorLeft, top + separatorDrop, line.width, separatorHeight);
                rule->show();
                break;
            }
        }
        // Every line advances by one step, separators included.
        top += metrics.step;
    }
}

int TfrmBaseStat::LabelWidthFor(const QStringList& labels, int minimum) const
{
    int width = minimum;
    const QFontMetrics metrics = fontMetrics();
    for (const QString& label : labels) {
        // 8 pixels added to the widest text as padding.
        width = std::max(width, metrics.horizontalAdvance(label) + 8);
    }
    // Example: minimum 180 and a widest text of 300 give 308, capped to max(180, 260) = 260; with
    // minimum 300 the cap is 300.
    return std::min(width, std::max(minimum, widestLabel));
}
