#pragma once

#include "platform/windows/formid.h"

// The names of the program's own windows, under which the form registry knows them. Every
// folder above the platform may use these. A window is named by one of the constants below,
// never by a string: a misspelt constant does not compile, and the tables cannot be given a
// bare literal.
namespace forms {

using FormId = ::FormId;

inline const FormId mainWindow{QStringLiteral("MDIForm2")};
inline const FormId welcome{QStringLiteral("frmrozazoda1")};
inline const FormId choice{QStringLiteral("frmSplash")};
inline const FormId farewell{QStringLiteral("frminfo")};
inline const FormId additionMenu{QStringLiteral("frmbasis")};
inline const FormId subtractionMenu{QStringLiteral("frmbasis2")};

// The 24 exercise windows; the kinds table gives each its row.
inline const FormId teleen{QStringLiteral("teleen")};
inline const FormId frmsom10{QStringLiteral("frmsom10")};
inline const FormId frmde{QStringLiteral("frmde")};
inline const FormId frmtene{QStringLiteral("frmtene")};
inline const FormId train30{QStringLiteral("train30")};
inline const FormId train40{QStringLiteral("train40")};
inline const FormId train50{QStringLiteral("train50")};
inline const FormId train60{QStringLiteral("train60")};
inline const FormId train70{QStringLiteral("train70")};
inline const FormId train80{QStringLiteral("train80")};
inline const FormId train90{QStringLiteral("train90")};
inline const FormId train100{QStringLiteral("train100")};
inline const FormId frmminde{QStringLiteral("frmminde")};
inline const FormId frmminsom100{QStringLiteral("frmminsom100")};
inline const FormId frmminsom10{QStringLiteral("frmminsom10")};
inline const FormId frmmindt{QStringLiteral("frmmindt")};
inline const FormId mintrain30{QStringLiteral("mintrain30")};
inline const FormId mintrain40{QStringLiteral("mintrain40")};
inline const FormId mintrain50{QStringLiteral("mintrain50")};
inline const FormId mintrain60{QStringLiteral("mintrain60")};
inline const FormId mintrain70{QStringLiteral("mintrain70")};
inline const FormId mintrain80{QStringLiteral("mintrain80")};
inline const FormId mintrain90{QStringLiteral("mintrain90")};
inline const FormId mintrain100{QStringLiteral("mintrain100")};


} // namespace forms
