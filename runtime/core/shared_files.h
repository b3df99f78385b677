// Who may read and write what the program creates. Company data (clients,
// amounts, the users' password hashes) lies in shared folders: the files and
// folders the program creates there belong to the group of the folder they
// are in, the owner and that group read and write them, and nobody else has
// any access. A folder the program creates passes its group on to what is
// created in it later (set-group-ID), so the office's users share it all.
//
// On Windows the folder's own access list decides; these do nothing there.
//
// Namespace kvl::os.
#pragma once

#include <string>

namespace kvl::os {

// From now on what the process creates gives its group what its owner has
// and others nothing (file-creation mask 007, whatever the account's own).
// Called once at the program's start, before any other thread runs.
void ShareCreatedFilesWithGroup();

// A file or folder just created: it takes the group of the folder it is in
// (when its owner may give it that group), the group gets the owner's
// permissions and others none; a folder also passes its group on. False when
// its permissions could not be set.
bool ShareWithFolder(const std::string& path);

// A file about to replace model: it takes the model's group and the model's
// permissions, without any for others. False when they could not be set.
bool ShareLike(const std::string& path, const std::string& model);

}  // namespace kvl::os
