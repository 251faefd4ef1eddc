/*
 * Declares every window name of the program once, as a static FormId member of FormTable, and
 * re-exports each as a reference in namespace forms, so that other code writes forms::teleen. The
 * private helper is the only place in this file that turns a string into a FormId. The forms
 * references alias the very same objects, so taking an address through either name gives the same
 * object.
 */
#pragma once

#include "platform/windows/formid.h"

// The names of the program's own windows, under which the form registry knows them: the one
// table that makes a FormId. Every folder above the platform may use these. A window is named
// by one of the constants below, never by a string: a misspelt constant does not compile, and
// nothing else can make a name.
class FormTable
{
    // It is private, so only FormTable's own member initialisers call it; each constant below is
    // built once through it.
    static FormId named(const QString &name) { return FormId(name); }

public:
    // Inline static data members have one definition across translation units, so every file that
    // includes this header shares these objects rather than getting copies of its own.
    static inline const FormId mainWindow = named(QStringLiteral("MDIForm2"));
    static inline const FormId welcome = named(QStringLiteral("frmrozazoda1"));
    static inline const FormId choice = named(QStringLiteral("frmSplash"));
    static inline const FormId farewell = named(QStringLiteral("frminfo"));
    // These are the two menus; each settings and kinds row names one of them as the menu its
    // window belongs to.
    static inline const FormId additionMenu = named(QStringLiteral("frmbasis"));
    static inline const FormId subtractionMenu = named(QStringLiteral("frmbasis2"));

    // The 24 exercise windows; the kinds table gives each its row.
    static inline const FormId teleen = named(QStringLiteral("teleen"));
    static inline const FormId frmsom10 = named(QStringLiteral("frmsom10"));
    static inline const FormId frmde = named(QStringLiteral("frmde"));
    static inline const FormId frmtene = named(QStringLiteral("frmtene"));
    // The exercise names follow the same order as the kinds table's rows: first the four D-rows of
    // the addition menu, then train30 to train100.
    static inline const FormId train30 = named(QStringLiteral("train30"));
    static inline const FormId train40 = named(QStringLiteral("train40"));
    static inline const FormId train50 = named(QStringLiteral("train50"));
    static inline const FormId train60 = named(QStringLiteral("train60"));
    static inline const FormId train70 = named(QStringLiteral("train70"));
    static inline const FormId train80 = named(QStringLiteral("train80"));
    static inline const FormId train90 = named(QStringLiteral("train90"));
    static inline const FormId train100 = named(QStringLiteral("train100"));
    // From here on come the subtraction windows, again in the kinds table's order.
    static inline const FormId frmminde = named(QStringLiteral("frmminde"));
    static inline const FormId frmminsom100 = named(QStringLiteral("frmminsom100"));
    static inline const FormId frmminsom10 = named(QStringLiteral("frmminsom10"));
    static inline const FormId frmmindt = named(QStringLiteral("frmmindt"));
    static inline const FormId mintrain30 = named(QStringLiteral("mintrain30"));
    static inline const FormId mintrain40 = named(QStringLiteral("mintrain40"));
    static inline const FormId mintrain50 = named(QStringLiteral("mintrain50"));
    static inline const FormId mintrain60 = named(QStringLiteral("mintrain60"));
    static inline const FormId mintrain70 = named(QStringLiteral("mintrain70"));
    static inline const FormId mintrain80 = named(QStringLiteral("mintrain80"));
    static inline const FormId mintrain90 = named(QStringLiteral("mintrain90"));
    static inline const FormId mintrain100 = named(QStringLiteral("mintrain100"));
};

namespace forms {

using FormId = ::FormId;

// These are references, not copies. Binding a reference to an object with static storage is
// constant initialisation, so the aliases are bound before any dynamic initialiser runs, but the
// FormId they name is usable only once FormTable's own initialiser has run.
inline const FormId &mainWindow = FormTable::mainWindow;
inline const FormId &welcome = FormTable::welcome;
inline const FormId &choice = FormTable::choice;
inline const FormId &farewell = FormTable::farewell;
inline const FormId &additionMenu = FormTable::additionMenu;
inline const FormId &subtractionMenu = FormTable::subtractionMenu;

// There is one alias for each of the 24 exercise windows, named as in FormTable.
inline const FormId &teleen = FormTable::teleen;
inline const FormId &frmsom10 = FormTable::frmsom10;
inline const FormId &frmde = FormTable::frmde;
inline const FormId &frmtene = FormTable::frmtene;
inline const FormId &train30 = FormTable::train30;
inline const FormId &train40 = FormTable::train40;
inline const FormId &train50 = FormTable::train50;
inline const FormId &train60 = FormTable::train60;
inline const FormId &train70 = FormTable::train70;
inline const FormId &train80 = FormTable::train80;
inline const FormId &train90 = FormTable::train90;
inline const FormId &train100 = FormTable::train100;
inline const FormId &frmminde = FormTable::frmminde;
inline const FormId &frmminsom100 = FormTable::frmminsom100;
inline const FormId &frmminsom10 = FormTable::frmminsom10;
inline const FormId &frmmindt = FormTable::frmmindt;
inline const FormId &mintrain30 = FormTable::mintrain30;
inline const FormId &mintrain40 = FormTable::mintrain40;
inline const FormId &mintrain50 = FormTable::mintrain50;
inline const FormId &mintrain60 = FormTable::mintrain60;
inline const FormId &mintrain70 = FormTable::mintrain70;
inline const FormId &mintrain80 = FormTable::mintrain80;
inline const FormId &mintrain90 = FormTable::mintrain90;
inline const FormId &mintrain100 = FormTable::mintrain100;

} // namespace forms
