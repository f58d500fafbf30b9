#pragma once

#include <QHeaderView>
#include <QModelIndex>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <memory>

#include "core/ui/tfrmbaseform.h"
#include "core/ui/ttreelist.h"
#include "support/shownform.h"
#include "support/testledger.h"

// A maintenance dialog with a list, shown and active, as the user sees it: its
// controls found by name, its buttons clicked, its editors retyped with the keys.
template <typename Form>
class ShownListForm : public ShownForm<Form> {
public:
    using ShownForm<Form>::form;
    using ShownForm<Form>::get;

    ShownListForm(TestLedger& ledger, const QString& userName, bool showAll)
        : ShownForm<Form>(TfrmBaseForm::Create<Form>(ledger.controller(), userName, showAll))
    {
    }

    TTreeList* list() const { return this->template get<TTreeList>("vtMain"); }
    // Replaces what an editor shows as the user does; an empty text clears it.
    static void retype(QWidget* editor, const QString& text)
    {
        QTest::mouseClick(editor, Qt::LeftButton);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }
    // The name of the control that has the focus (or of the named control it is part of).
    QString focusedName() const
    {
        for (QWidget* focused = form->focusWidget(); focused; focused = focused->parentWidget()) {
            if (!focused->objectName().isEmpty() && !focused->objectName().startsWith("qt_")) {
                return focused->objectName();
            }
        }
        return QString();
    }
    QStringList column(int column) const
    {
        QStringList texts;
        for (const QModelIndex& row : list()->AllRows()) {
            texts << list()->Text(row, column);
        }
        return texts;
    }
    void clickHead(int column) const
    {
        QHeaderView* header = list()->header();
        const QPoint head(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, head);
    }
};
