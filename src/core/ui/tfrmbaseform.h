#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QKeyEvent;
class TSystemController;

// The base of the program's windows. A window of the family
// - takes the font of the current language: for Chinese a CJK font of 9 points;
// - loads its texts from its section of the language file (DoLoadLanguage);
// - is centred on the screen when it is first shown;
// - sees every key pressed in it before the control with the focus (FormKeyDown);
// - may keep its size in the logged-in user's options (KeepSizeInOptions).
//
// Creation has two phases, as a constructor cannot reach an heir's
// DoLoadLanguage: create windows with TfrmBaseForm::Create, which constructs the
// window and then runs the font rule and DoLoadLanguage once. A window built
// directly gets the same second phase at the latest when it is first shown.
class TfrmBaseForm : public QDialog {
    Q_OBJECT
public:
    template <typename Form, typename... Args>
    static std::unique_ptr<Form> Create(Args&&... args)
    {
        auto form = std::make_unique<Form>(std::forward<Args>(args)...);
        form->Initialise();
        return form;
    }

    ~TfrmBaseForm() override;

    TSystemController& Controller() const { return m_controller; }

protected:
    explicit TfrmBaseForm(TSystemController& controller, QWidget* parent = nullptr);

    // Sets the window's texts from its section of the language file.
    virtual void DoLoadLanguage() = 0;
    // Sees a key pressed anywhere in the window before the control with the focus
    // does. Returning true consumes the key: the control never sees it.
    virtual bool FormKeyDown(QKeyEvent* event);

    // Keeps the window's height and width in the user's options `name` + "H" and
    // `name` + "W": applies the stored size now (a size of 0 is none) and stores
    // the size when the window is destroyed, unless it is minimised or maximised.
    // Without a logged-in user nothing is read or stored.
    void KeepSizeInOptions(const QString& name);

    // Runs a command of an event handler: an abandoned command (SilentAbort) ends
    // quietly, a failed statement (QueryError) shows its message in the error box.
    // True when the command ran through.
    bool RunCommand(const std::function<void()>& command);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Initialise();
    void ApplyLanguageFont();
    void CentreOnScreen();
    bool IsKeyEventOfThisWindow(const QObject* watched, const QEvent* event) const;
    bool IsFirstSightOfKey(const QEvent* event, QWidget* receiver);
    void StoreSize();

    TSystemController& m_controller;
    bool m_initialised = false;
    bool m_centred = false;
    QString m_sizeOptionName;
    // A key that no control takes travels up through the parents, and the filter
    // sees it on each of them; only its first sight counts.
    const QEvent* m_lastKey = nullptr;
    QPointer<QWidget> m_lastKeyReceiver;
};
