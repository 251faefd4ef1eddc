#pragma once

#include <QString>

// Who is practising, and the name of that child's file in the record folder.
namespace record {

// The login name of the user running the program.
QString currentLogin();

// The login as a file name without extension: characters that would make a path, that file
// systems of shared folders refuse, a leading dot and '%' itself are written as %XX, so two
// logins never share a file and the name is the login again when decoded. Never empty.
QString safeFileName(const QString &login);

// The login again, from a name that safeFileName() made.
QString loginFromFileName(const QString &baseName);

} // namespace record
