/*
 * Removes write permission, then arms a sync fault only if the folder still counts as writable.
 * Whether that fault exists is what by_permissions() and failed_syncs() go by.
 */
#include "support/refusing_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrel_test {

refusing_folder::refusing_folder(const QString& path) : path_(path)
{
    QDir().mkpath(path_);
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // QFileInfo asks access(2), which says yes to root whatever the mode.
    if (QFileInfo(path_).isWritable()) fault_ = std::make_unique<system_call_fault>(FAIL_SYNC, path_);
}

refusing_folder::~refusing_folder()
{
    fault_.reset();
    // Only the owner gets access here: the folder ends at mode 0700.
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace ostrel_test
