#pragma once
#include <QString>
#include <QStringList>

namespace velmor {

// Where the data files and the saved-list folders live.
// Order: --program-folder DIR, then $VELMOR_PROGRAM_FOLDER, then the data folder beside
// the executable (build tree), then ../share/velmor-cv (installed).
QString resolve_program_folder(const QStringList& arguments);

// The folder the program writes its lists into ("C:\\Velmor_CV\\" of the Windows program):
// --user-folder DIR, then $VELMOR_USER_FOLDER, then Velmor_CV in the user's home.
QString resolve_user_folder(const QStringList& arguments);

// The Windows folders the program names ("C:\", "C:\Velmor_CV\", "C:\Upgrade") are
// folders of the same last name in the user's home; "C:\" is the home folder itself.
// $VELMOR_HOME replaces the home folder (tests).
QString map_windows_folder(const QString& windows_path);

} // namespace velmor
