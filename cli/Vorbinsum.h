// The vorbinsum program: prints or checks digests of files with Vorbin's
// hash engine, behaving as GNU coreutils' md5sum, sha1sum, sha256sum and
// sha512sum do wherever a user or a script can see it (lines, messages,
// options, exit status); --help says where it deliberately differs.
//
// Exit status: 0 all well; 1 a checksum did not match, a file or list could
// not be read, a list had no checksum line, or the command line was wrong.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Runs vorbinsum with Args (the program name left out), writing results to
// Out and messages to Err; returns the exit status. Each output line is
// written whole before the next file starts (one write, so runs sharing a
// pipe never mix their lines). Call from one thread.
int RunVorbinsum(const std::vector<std::string>& Args, std::FILE* Out, std::FILE* Err);
