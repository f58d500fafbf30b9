/*
 * Builds the about dialog and fills its texts. The constructor lays out the controls once and
 * connects Close to accept. DoLoadLanguage sets the caption, group title, info text, version label
 * and button text from the AboutForm section of the controller's texts. It also sets the two
 * address labels, which are not translated. ShowAbout creates the dialog and runs it modally.
 */
#include "ui/main/tfrmabout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/systemcontroller.h"
#include "ui/main/programpictures.h"
#include "users/tuseroption.h"

namespace {

// Section of the language texts that every text key below is read from.
const QString section = QStringLiteral("AboutForm");
// Where a user reads more: the documentation that comes with the program and the
// terms it is given under. No outside site is contacted or named.
const QString homePage = QStringLiteral("README.md");
const QString licence = QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html");
// Edge of the program picture in pixels.
constexpr int pictureSize = 96;

}  // namespace

TfrmAbout::TfrmAbout(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent)
{
    BuildControls();
    connect(btnClose, &QPushButton::clicked, this, &TfrmAbout::accept);
}

void TfrmAbout::ShowAbout(TSystemController& controller, QWidget* parent)
{
    // exec blocks until the user closes the dialog.
    auto form = Create<TfrmAbout>(controller, parent);
    form->exec();
}

void TfrmAbout::BuildControls()
{
    gbInfo = new QGroupBox(this);
    gbInfo->setObjectName(QStringLiteral("gbInfo"));
    picture = new QLabel(gbInfo);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(ProgramPictures::ProgramIcon().pixmap(pictureSize, pictureSize));
    picture->setAlignment(Qt::AlignCenter);
    // At 112 by 112 the label leaves 8 pixels around the 96-pixel picture for its rounded border.
    picture->setFixedSize(pictureSize + 16, pictureSize + 16);
    picture->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid palette(mid); border-radius: 8px; }"));
    mmInfo = new QPlainTextEdit(gbInfo);
    mmInfo->setObjectName(QStringLiteral("mmInfo"));
    mmInfo->setReadOnly(true);
    mmInfo->setFixedHeight(96);
    lbHomePage = new QLabel(gbInfo);
    lbHomePage->setObjectName(QStringLiteral("lbHomePage"));
    lbBBS = new QLabel(gbInfo);
    lbBBS->setObjectName(QStringLiteral("lbBBS"));
    // The addresses can be selected and copied with the mouse but are not links that open
    // anything.
    for (QLabel* address : {lbHomePage, lbBBS}) {
        address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    lbVersion = new QLabel(this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto* text = new QVBoxLayout;
    text->addWidget(mmInfo);
    text->addWidget(lbHomePage);
    text->addWidget(lbBBS);
    auto* info = new QHBoxLayout(gbInfo);
    info->addWidget(picture, 0, Qt::AlignTop);
    info->addLayout(text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbVersion, 1);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbInfo);
    layout->addLayout(bottom);
    // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized
    // by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed-size dialog
    // This width sets how wide the fixed-size layout comes out.
    mmInfo->setMinimumWidth(320);
}

void TfrmAbout::DoLoadLanguage()
{
    const TSystemController& controller = Controller();
    setWindowTitle(controller.Text(section, QStringLiteral("Caption")));
    gbInfo->setTitle(controller.Text(section, QStringLiteral("gbInfoCaption")));
    // Cleared first so that loading the language again does not append a second copy of the text.
    mmInfo->clear();
    mmInfo->appendPlainText(controller.Text(section, QStringLiteral("mmInfoString")));
    // The translated caption, a space, then the version read through RunCommand.
    lbVersion->setText(controller.Text(section, QStringLiteral("lbVersionCaption")) +
                       QLatin1Char(' ') + InstalledVersion());
    btnClose->setText(controller.Text(section, QStringLiteral("btnCloseCaption")));
    lbHomePage->setText(homePage);
    lbBBS->setText(licence);
}

QString TfrmAbout::InstalledVersion()
{
    QString version;
    // The version is read inside RunCommand; it stays empty unless the lambda's assignment runs.
    RunCommand([&] { version = TUserOption::InstalledVersion(Controller()); });
    return version;
}
