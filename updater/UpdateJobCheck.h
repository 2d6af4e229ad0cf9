// Whether a hand-over may be acted on: it must update the installation the updater belongs to
// and fetch its package over HTTP or HTTPS. The hand-over sits in a registry value that any
// program of the user may write, so it is never trusted beyond this.
#pragma once

#include <string>

enum class UpdateJobFault {
    None,
    Scheme,   // the package URL is not http:// or https:// with a host
    Program,  // the program path is not the installation's ArdenixDudOD.exe
    Package,  // the zip path is not the installation's ArdenixDudOD.zip
};

// installFolder: the updater's own folder.
UpdateJobFault CheckUpdateJob(const std::string& url, const std::string& zipPath, const std::string& modulePath,
                              const std::string& installFolder);

// Whether two paths ('/' or '\' separators, ANSI code page) name the same file: compared after
// resolving ".", ".." and symbolic links of the parts that exist.
bool SameFilePath(const std::string& left, const std::string& right);
