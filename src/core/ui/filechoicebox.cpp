/*
 * Builds a titled group with a read-only path edit and a Browse button, and lets the user pick a
 * file through the controller's prompter. Browse opens the dialog in the home folder with the
 * group's title and the filter given to SetFilter. It writes the path into the edit before
 * emitting chosen.
 */
#include "core/ui/filechoicebox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/prompter.h"
#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"
#include "core/ui/windowhelpers.h"

FileChoiceBox::FileChoiceBox(TSystemController& controller, const char* editName, QWidget* parent)
    : QGroupBox(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("gbSelectFile"));
    m_edit = makeControl<QLineEdit>(this, editName);
    m_browse = makeControl<QPushButton>(this, "btnSelectFile");
    auto* file = new QHBoxLayout;
    file->addWidget(m_edit, 1);
    file->addWidget(m_browse);
    m_rows = new QVBoxLayout(this);
    m_rows->addLayout(file);
    // The file is chosen through the dialog only: the edit shows it.
    WindowHelpers::SetEditState(m_edit, true, false, true);
    connect(m_browse, &QPushButton::clicked, this, &FileChoiceBox::Browse);
}

void FileChoiceBox::Browse()
{
    Prompter* prompter = m_controller.GetPrompter();
    // Without a prompter no dialog can be shown, so Browse does nothing.
    if (!prompter) {
        return;
    }
    const QString path = prompter->getOpenFileName(title(), QDir::homePath(), m_filter);
    // A cancelled dialog gives an empty path, so the edit keeps its old path and nothing is
    // emitted.
    if (path.isEmpty()) {
        return;
    }
    m_edit->setText(path);
    emit chosen(path);
}
