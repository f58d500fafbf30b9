#include "ui/main/widgetprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>

#include "core/systemcontroller.h"
#include "core/ui/tfrmerrormsgbox.h"
#include "core/ui/tfrmokmsgbox.h"
#include "core/ui/tfrmwarnmsgbox.h"
#include "core/ui/tfrmyesnomsgbox.h"
#include "notes/ui/tfrmpophintform.h"
#include "core/ui/tfrmprocessing.h"

namespace {

// The window a box or file dialog belongs to. Not simply the active window: a
// pop-up notice can be active, and it closes (and is deleted) on its own timer,
// which would take an open box down with it. A modal dialog cannot close while
// the box over it is open, so it may own the box; otherwise the main window does,
// and before there is one, no window.
QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (!qobject_cast<TfrmPopHintForm*>(modal)) {
            return modal;
        }
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

QString withNewLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

template <typename Box>
int runBox(const TSystemController& controller, const QString& text,
           const QString& title = QString())
{
    Box box(controller, ownerWindow());
    if (!title.isNull()) {
        box.setWindowTitle(title);
    }
    box.SetMessage(text);
    return box.exec();
}

}  // namespace

WidgetPrompter::WidgetPrompter(TSystemController& controller) : m_controller(controller) {}

WidgetPrompter::~WidgetPrompter() = default;

bool WidgetPrompter::showYesNo(const QString& text)
{
    return runBox<TfrmYesNoMsgBox>(m_controller, text) == QDialog::Accepted;
}

void WidgetPrompter::showOk(const QString& text)
{
    runBox<TfrmOkMsgBox>(m_controller, text);
}

void WidgetPrompter::showOkTitled(const QString& text, const QString& title)
{
    runBox<TfrmOkMsgBox>(m_controller, text, title.isNull() ? QString(QLatin1String("")) : title);
}

void WidgetPrompter::showWarn(const QString& text)
{
    runBox<TfrmWarnMsgBox>(m_controller, text);
}

void WidgetPrompter::showError(const QString& text)
{
    runBox<TfrmErrorMsgBox>(m_controller, text);
}

void WidgetPrompter::showSystemMessage(SystemIcon icon, const QString& caption,
                                       const QString& text)
{
    QMessageBox box(icon == SystemIcon::Error ? QMessageBox::Critical : QMessageBox::Warning,
                    caption, withNewLines(text), QMessageBox::Ok, ownerWindow());
    // The text names files and folders, which may hold any character.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void WidgetPrompter::showNotice(const QString& text, NoticeColour colour, const QString& title)
{
    static const QColor colours[] = {Qt::black, Qt::red, QColor(0, 128, 0)};
    TfrmPopHintForm::ShowNotice(m_controller, text, colours[int(colour)], title);
}

void WidgetPrompter::showProcessing(const QString& text, int percent)
{
    if (!m_processing) {
        m_processing = std::make_unique<TfrmProcessing>();
    }
    m_processing->ShowProgress(text, percent);
}

void WidgetPrompter::hideProcessing()
{
    m_processing.reset();
}

QString WidgetPrompter::getOpenFileName(const QString& caption, const QString& directory,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(ownerWindow(), caption, directory, filter);
}

QString WidgetPrompter::getSaveFileName(const QString& caption, const QString& directory,
                                        const QString& filter)
{
    return QFileDialog::getSaveFileName(ownerWindow(), caption, directory, filter);
}

QString WidgetPrompter::getSaveFileNameAndFilter(const QString& caption,
                                                 const QString& directory,
                                                 const QString& filter, int& chosenFilter)
{
    QString selected;
    const QString name =
        QFileDialog::getSaveFileName(ownerWindow(), caption, directory, filter, &selected);
    chosenFilter = filter.split(QStringLiteral(";;")).indexOf(selected);
    return name;
}
