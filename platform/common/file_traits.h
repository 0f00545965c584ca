// What a file is besides its bytes: its owner, group, permission bits and
// extended attributes (the access ACL among them). A save replaces a file by
// renaming a new one over it only where the new one has all of these.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

// Every extended attribute of a file that this process can see, name to value.
using ExtendedAttributes = std::map<std::string, std::string>;

struct FileTraits {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t permissions = 0;  // the set-id, sticky and permission bits
  ExtendedAttributes attributes;

  bool operator==(const FileTraits&) const = default;
};

// The attributes of the open file; none when a name or value cannot be read.
// A file system without extended attributes gives an empty set.
std::optional<ExtendedAttributes> ReadExtendedAttributes(int fd);

// The traits of the open file; none when any of them cannot be read.
std::optional<FileTraits> ReadTraits(int fd);

// Gives the open file these traits: owner and group, then permission bits,
// then exactly these attributes (only those that differ are set, and any
// other is removed). False when any step is refused.
bool GiveTraits(int fd, const FileTraits& traits);

// Whether the open file has exactly these traits, read anew from the file.
bool HasTraits(int fd, const FileTraits& traits);
