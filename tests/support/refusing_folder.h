// A folder that refuses the files written into it, for a user and for root alike: its
// write permission is taken away (mode 0555); where that does not stop this process
// (root may write anyway), every sync of a file inside it fails with EIO while the
// refusal is alive, so that a save into it fails all the same, only later.
#pragma once

#include "support/system_call_faults.h"

#include <QString>

#include <memory>

namespace ostrel_test {

class refusing_folder
{
public:
    // The folder is made when it does not exist; files put into it before stay as they are.
    explicit refusing_folder(const QString& path);
    // The permissions come back.
    ~refusing_folder();
    refusing_folder(const refusing_folder&) = delete;
    refusing_folder& operator=(const refusing_folder&) = delete;

    // True where the permissions stop this process, false where the sync fault does.
    bool by_permissions() const { return !fault_; }
    // How many syncs the fault has failed (0 where the permissions refuse).
    int failed_syncs() const { return fault_ ? fault_->failures() : 0; }

private:
    QString path_;
    std::unique_ptr<system_call_fault> fault_;
};

} // namespace ostrel_test
