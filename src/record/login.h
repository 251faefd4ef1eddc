#pragma once

#include <QString>

// Who is practising, and the name of that child's file in the record folder.
namespace record {

// The login name of the user running the program.
QString currentLogin();

// The login (or a computer's name) as part of a file name: characters that would make a path,
// that file systems of shared folders refuse, '@', '~', a leading dot and '%' itself are
// written as %XX, so two logins never share a name and the name is the login again when
// decoded. A name longer than 160 bytes is cut and ends in '~' and a hash of the whole login.
// Never empty.
QString safeFileName(const QString &login);

// The login again, from a name that safeFileName() made.
QString loginFromFileName(const QString &baseName);

} // namespace record
