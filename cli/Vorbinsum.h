// The vorbinsum program: prints or checks digests of files, computed by the
// window's worker. Its own texts follow GNU md5sum/sha1sum, so lists made by
// either can be checked by the other.
//
// Exit status: 0 all well; 1 a checksum did not match, or a list had no
// checksum line at all; 2 a file or list could not be read, or the command
// line was wrong (2 wins over 1).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Runs vorbinsum with Args (the program name left out), writing results to
// Out and messages to Err; returns the exit status. Runs the files one after
// another on worker threads and waits for each; call from one thread.
int RunVorbinsum(const std::vector<std::string>& Args, std::FILE* Out, std::FILE* Err);
