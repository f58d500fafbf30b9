/*
 * Implements ViewSettings on top of the controller's TUserOption. Every method that reads or
 * writes an option goes through options(), which asserts that the controller holds them.
 * CheckMarks reads each switch through the same getters the setters pair with, so a menu mark
 * always reflects the value in memory. SwitchLanguage and CloseQuery also call the controller
 * beyond the options: they set the language name and root, close the processing notice, use the
 * prompter and show the yes/no box.
 */
#include "options/viewsettings.h"

#include "core/constclass.h"
#include "core/datafolder.h"
#include "core/languagefile.h"
#include "core/queryerror.h"
#include "core/systemcontroller.h"
#include "ledger/list/recordperiod.h"
#include "users/tuseroption.h"

namespace {

// These two options are read and written by column name through GetOptionText and SetOptionText
// rather than through a dedicated accessor.
const QString showLeftTreeColumn = QStringLiteral("cShowLeftTree");
const QString showChildRecordsColumn = QStringLiteral("cShowChildRecords");

// cShowLeftTree, cShowChildRecords and cFirstShow say "on" with "1", unlike the
// switches of OPTIONS, which say it with "0".
QString oneForOn(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

ViewSettings::ViewSettings(TSystemController& controller) : m_controller(controller) {}

TUserOption& ViewSettings::options() const
{
    // Q_ASSERT only checks in debug builds. Callers must make sure a user is logged in before any
    // option is touched.
    Q_ASSERT(m_controller.UserOption);
    return *m_controller.UserOption;
}

void ViewSettings::save()
{
    options().SaveOptions();
}

bool ViewSettings::ShowLeftTree()
{
    // Only the exact text "1" reads as on; any other text, including an empty one, reads as off.
    return options().GetOptionText(showLeftTreeColumn) == QLatin1String("1");
}

void ViewSettings::SetShowLeftTree(bool shown)
{
    // No save() follows here, unlike the switches set through TUserOption's own setters.
    options().SetOptionText(showLeftTreeColumn, oneForOn(shown));
}

bool ViewSettings::ShowChart() const
{
    return options().ShowChart();
}

void ViewSettings::SetShowChart(bool on)
{
    options().SetShowChart(on);
    save();
}

bool ViewSettings::ShowGridLine() const
{
    return options().ShowGridLine();
}

void ViewSettings::SetShowGridLine(bool on)
{
    options().SetShowGridLine(on);
    save();
}

bool ViewSettings::AutoExpand() const
{
    return options().AutoExpend();
}

void ViewSettings::SetAutoExpand(bool on)
{
    options().SetAutoExpend(on);
    save();
}

bool ViewSettings::PayoutFirst() const
{
    // Any text other than "1" means income comes first.
    return options().cFirstShow == QLatin1String("1");
}

void ViewSettings::SetPayoutFirst(bool on)
{
    options().cFirstShow = oneForOn(on);
    // The reload is requested before the save. If SaveOptions throws QueryError, the main window
    // has already reloaded with the new value held in memory.
    m_controller.NotifyMainReload();
    save();
}

bool ViewSettings::ShowChildRecords()
{
    return options().GetOptionText(showChildRecordsColumn) == QLatin1String("1");
}

void ViewSettings::SetShowChildRecords(bool on)
{
    options().SetOptionText(showChildRecordsColumn, oneForOn(on));
}

QList<ViewSettings::ItemState> ViewSettings::CheckMarks()
{
    // Each entry calls the live getter, so a call made right after a setter returns the new mark.
    return {
        {QStringLiteral("mmShowExpenseTypeTree"), ShowLeftTree()},
        {QStringLiteral("mmShowScaleOrCurve"), ShowChart()},
        {QStringLiteral("mmShowGridLine"), ShowGridLine()},
        {QStringLiteral("mmAutoExpend"), AutoExpand()},
        {QStringLiteral("mmFirstShow"), PayoutFirst()},
        {QStringLiteral("mmShowChildRecords"), ShowChildRecords()},
    };
}

bool ViewSettings::NetworkItemsVisible() const
{
    return m_controller.NetworkEnabled();
}

int ViewSettings::InitialPeriod() const
{
    return RecordPeriod::FromOption(options().cDefaultShow);
}

int ViewSettings::ChoosePeriod(const QString& itemName, int currentPeriod)
{
    // A negative result means the name matches no period. For example, chosen -1 with
    // currentPeriod 2 stores "2" and returns 2.
    const int chosen = RecordPeriod::FromItemName(itemName);
    const int period = chosen < 0 ? currentPeriod : chosen;
    // The period is stored even when it did not change, so the period on screen always becomes the
    // one to start with.
    options().cDefaultShow = QString::number(period);
    save();
    return period;
}

void ViewSettings::ChooseSkin(const QString& skinFile)
{
    options().cSkinFile = skinFile;
    save();
}

QString ViewSettings::LanguageFileOf(const QString& itemName)
{
    return itemName == QLatin1String("mmLanguageCN") ? QStringLiteral("Language/Chinese.lan")
                                                     : QStringLiteral("Language/English.lan");
}

bool ViewSettings::SwitchLanguage(const QString& itemName, const QString& itemHint,
                                  const QString& dataDir, const QString& shareDir)
{
    const bool chinese = itemName == QLatin1String("mmLanguageCN");
    // The stored language is one of two fixed words chosen by the item's name, and it does not
    // depend on itemHint.
    options().SetLanguage(chinese ? QStringLiteral("Chinese") : QStringLiteral("English"));
    // The stored language follows the item's name; the running language takes
    // the item's own hint, which the options save writes from then on.
    m_controller.SetLanguageName(itemHint);

    const QString path = DataFolder::installFile(dataDir, shareDir, LanguageFileOf(itemName));
    // The root is cleared first. If load throws, the controller is left holding no language
    // document at all.
    m_controller.SetLanguageRoot(nullptr);
    try {
        m_controller.SetLanguageRoot(LanguageFile::load(path));
        return true;
    } catch (const LanguageFileError&) {
        // The notice stays on top of everything and would cover the box.
        m_controller.HideProcessing();
        // Without a prompter no message is shown, but false is still returned.
        if (Prompter* prompter = m_controller.GetPrompter()) {
            // The message is the language file's format-error text, a CR LF, a fixed label and the
            // full path.
            prompter->showSystemMessage(Prompter::SystemIcon::Error, QStringLiteral("错误"),
                                        TConstClass(m_controller).LanguageFileWrongFormat() +
                                            QStringLiteral("\r\n") + QStringLiteral("文件名：") +
                                            path);
        }
        return false;
    }
}

bool ViewSettings::CloseQuery(int leftTreeWidth, int activeChartPage,
                              const std::function<void()>& beforeConfirm)
{
    try {
        // Each store has its own try, so a failure to keep the width still lets the chart page be
        // stored.
        options().SetLeftTreeWidth(leftTreeWidth);
    } catch (const QueryError&) {
        // Not worth keeping the window open for.
    }
    try {
        options().SetScaleOrCurveActive(activeChartPage);
    } catch (const QueryError&) {
        // Likewise.
    }
    if (beforeConfirm) {
        // This runs after both stores and whether or not a confirmation will be asked.
        beforeConfirm();
    }
    // With QuitConfirm off the window closes without asking. A QueryError from QuitConfirm itself
    // is not caught here.
    if (!options().QuitConfirm()) {
        return true;
    }
    return m_controller.ShowYesNo(
        m_controller.SystemMessage(QStringLiteral("Main_FormCloseQuery")));
}
