#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

// A window shown and active, as the user sees it: its controls found by name and
// its buttons clicked where a user clicks them.
template <typename Form>
class ShownForm {
public:
    explicit ShownForm(std::unique_ptr<Form> created) : form(std::move(created))
    {
        form->show();
        if (!QTest::qWaitForWindowActive(form.get())) {
            qFatal("the window did not become active");
        }
    }

    template <typename Control>
    Control* get(const char* name) const
    {
        auto* control = form->template findChild<Control*>(QString::fromLatin1(name));
        if (!control) {
            qFatal("no control %s", name);
        }
        return control;
    }

    // A check box or radio button takes the click on its box and caption, not on
    // the blank stretch a layout gives it beyond them; other buttons in the middle.
    void click(const char* name) const
    {
        auto* button = get<QAbstractButton>(name);
        const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        const QPoint where = boxed ? QPoint(8, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
    }

    // Replaces what a line editor holds as the user does: select all, delete, type.
    void type(const char* edit, const QString& text) const
    {
        QLineEdit* editor = get<QLineEdit>(edit);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }

    std::unique_ptr<Form> form;
};
