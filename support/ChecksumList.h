// Checksum lists as md5sum, sha256sum, BSD tools and OpenSSL write them, read
// by every program of Vorbin (vorbinsum -c and the windows) through this one
// reader.
//
// Lines read: "DIGEST  NAME", "DIGEST *NAME" (any case of hex digits, leading
// blanks, a CR before the newline, a single space or a tab between digest and
// name, "*" or a blank before the name), a name escaped as coreutils escapes
// it (the line then begins with a backslash: \\ \n \r, and \xHH as vorbinsum
// shows names on a terminal), BSD tags "TYPE (NAME) = DIGEST" (any spaces and
// tabs around the "=") and OpenSSL's "TYPE(NAME)= DIGEST" (TYPE as
// coreutils, OpenSSL, b2sum -l "BLAKE2b-256" and xxhsum --tag write it). Empty lines and
// lines beginning with '#' are passed over, as coreutils does.
//
// A list whose name ends in ".sfv" (any case) is an SFV list: its lines are
// "NAME CRC" (the name as it is, a blank, 8 hex digits of CRC32; read before
// the untagged form, so "0123abcd 89abcdef" names "0123abcd"), lines
// beginning with ';' are comments, and an untagged 8-digit line is CRC32.
// The other forms are read there too.
//
// Names: a list made on Windows may separate folders with '\'; a relative
// name is relative to the list's folder (for the windows; vorbinsum -c keeps
// coreutils' rule, relative to the current folder).
//
// Pure functions, any thread; a TChecksumListReader is used by one thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DigestTypes.h"

struct TChecksumEntry {
  std::string Tag;     // the type the line names (BSD or OpenSSL form; "CRC32" for an SFV line), else empty
  std::string Digest;  // hexadecimal, lower-cased
  std::string Name;    // unescaped, as the list gives it
};

// Reads one line of a checksum list (without its newline; a trailing carriage
// return is ignored). A tagged line gives its tag as written; an untagged
// line gives a digest of any length. As coreutils reads them, a name ends at
// a NUL byte (a NUL in a line marked as escaped makes it improper) and a
// tagged line's name may be empty ("TYPE () = DIGEST": no file has that
// name). Nothing for any other line (an empty line, a comment, nothing after
// the digest, an unknown escape).
std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line);

// The same, for a line whose digest has exactly DigestLength characters.
std::optional<TChecksumEntry> ParseChecksumLine(std::string_view Line, size_t DigestLength);

// Reads one SFV line "NAME CRC": leading blanks, one or more blanks before the
// 8 hex digits and blanks or a CR after them are ignored; the name is taken
// as it is (SFV has no escapes) and, as in every form, ends at a NUL byte.
// Tag "CRC32". Nothing for any other line.
std::optional<TChecksumEntry> ParseSfvLine(std::string_view Line);

// True when ListPath names an SFV list (its name ends in ".sfv", any case).
bool IsSfvListName(std::string_view ListPath);

// How a list is read. ListOptionsFor gives those of a list file.
struct TListOptions {
  bool Sfv = false;  // an SFV list (IsSfvListName)
  // The one type every line must have (vorbinsum -a). A tagged line is then
  // read only with the tag that type's own program writes ("SHA256", not
  // "sha256" or OpenSSL's "SHA2-256"), as coreutils does. BLAKE2b, as b2sum
  // -c, also takes "BLAKE2b-N" lines and untagged digests of any whole
  // number of bytes up to 64, each as BLAKE2b of that length.
  std::optional<TDigestType> Forced;
  // The type the list's own name gives (DigestTypeOfListName: "B3SUMS",
  // "f.iso.sha3-256"), without Forced: an untagged line whose digest has that
  // type's length is read as that type (BLAKE2b: as BLAKE2b of the line's
  // length, as a b2sum -l list holds). Lines of other lengths go by length.
  std::optional<TDigestType> Named;
  // A line longer than this (without its newline) is improper and never held
  // whole in memory; 0 reads lines of any length, as coreutils does. The
  // default is far above any name a system can open (4096 bytes, each
  // written as four at most) with a tag and a SHA-512 digest.
  size_t MaxLineBytes = 65536;
};

// One line of a list that is not passed over.
struct TListLine {
  size_t Number = 0;     // from 1; every line of the list counts, passed-over ones too
  bool Proper = false;   // false: improperly formatted
  TChecksumEntry Entry;  // when Proper
  // When Proper, the types the line may have: one when the line or its
  // digest length tells it, more when the length alone cannot (8 digits:
  // CRC32 or ELF). A line none fits (an unknown tag, a length no type has, a
  // tag whose type has another length) is improper.
  std::vector<TDigestType> Types;
  // When Proper: an untagged line read by its length alone (no Forced, no
  // Named type fitting it, not an SFV CRC) whose length other types share
  // too (64 digits: SHA-256, but also SHA3-256, BLAKE3, BLAKE2b-256). Its
  // one type in Types is only the likeliest (TListTypeGuess).
  bool Guessable = false;
};

// The options for reading the list at ListPath without -a: SFV by its name,
// and the type its name gives (Named).
TListOptions ListOptionsFor(const std::string& ListPath);

// Reads one line (without its newline) as a list line: nothing when it is
// passed over (empty, a lone CR, a '#' comment, in an SFV list a ';'
// comment), else the entry or improper. Number is left 0.
std::optional<TListLine> ReadListLine(std::string_view Text, const TListOptions& Options);

// Where the bytes of a list come from: reads up to Size bytes into Buffer and
// gives the count, 0 at the end of the list. Throws std::system_error when
// the list cannot be read.
using TListSource = std::function<size_t(char* Buffer, size_t Size)>;

// A whole list read line by line from Source: only the current line and one
// read's worth of bytes are held, whatever the size of the list. Lines end at
// a newline; the last one may lack it.
class TChecksumListReader {
 public:
  TChecksumListReader(TListSource Source, TListOptions Options);

  // The next line that is not passed over; nothing at the end of the list.
  // Throws std::system_error when Source does (the lines before it were
  // given).
  std::optional<TListLine> Next();

  // The next line's text as it stands, without its newline, for a reader of
  // its own (a line that is a digest alone); a line longer than the limit
  // is passed over whole. False at the end of the list. Throws as Next.
  bool NextText(std::string& Text);
  // The number of the line given last, from 1.
  size_t LineNumber() const { return Number_; }

 private:
  // The next raw line into Line, or false at the end; TooLong when it was
  // longer than the limit (its bytes then not kept).
  bool NextRaw(std::string& Line, bool& TooLong);
  bool Fill();

  TListSource Source_;
  TListOptions Options_;
  std::string Pending_;
  size_t Start_ = 0;
  size_t Number_ = 0;
  bool AtEnd_ = false;
};

// A list file opened for TChecksumListReader. Only a regular file is read
// (a folder, FIFO or device is refused without waiting for it, so reading a
// list never hangs). Throws std::system_error with the reason ("No such file
// or directory", "Is a directory", "Invalid argument" for anything else that
// is not a regular file); the source throws it on a read error.
TListSource OpenListFile(const std::string& Path);

// The folder the names of the list at ListPath are relative to: the part of
// ListPath before its last '/', "/" for a list in the root, "." when it
// names no folder.
std::string ListFolderOf(const std::string& ListPath);

// Name (as the list gives it) as a path: Name itself when it is absolute,
// else below Folder. The empty name stays empty: it names no file (and never
// the folder).
std::string ResolveListName(const std::string& Folder, const std::string& Name);

// A list entry named "-" stands for standard input, as in the lists
// sha256sum writes for what it read from a pipe: vorbinsum -c reads its
// standard input for it, the check window (which has none) reports the row
// unreadable, and a list made of a folder names a file called "-" as "./-".
inline constexpr std::string_view kStandardInputEntry = "-";

// The name a list made of a folder gives the file Name (relative to the
// list's folder): Name itself, "./-" for a file called "-".
std::string ListEntryName(const std::string& Name);

// The path to open for the entry Name of a list in Folder: ResolveListName;
// when nothing exists there and Name holds a '\' (a list made on Windows),
// the same with '/' separators if something exists at that path. Asks the
// file system; any thread.
std::string PathToOpen(const std::string& Folder, const std::string& Name);

// The names publishers give checksum lists, as file name patterns: "*SUMS"
// (SHA256SUMS, MD5SUMS, CHECKSUMS, B3SUMS), "*SUMS.txt", "*.md5", "*.sha1",
// "*.sha256", "*.sha512", their "...sum" forms, "CHECKSUM", "CHECKSUMS",
// "*-CHECKSUM" (Fedora's) and "*.sfv". The one table both the window's
// check-or-hash question and the MIME types the file managers read go by
// (the installed MIME package lists the same globs; a test compares them).
std::span<const std::string_view> ChecksumListGlobs();

// True when the file name of Path (the part after its last '/') matches one
// of ChecksumListGlobs in any letter case. Pure.
bool IsChecksumListName(std::string_view Path);

// True when the list at Path holds a line vorbinsum -c would check (a proper
// line of one type) within its first MaxBytes bytes; false for a file that
// cannot be read as a list (a folder, FIFO or device is refused without
// waiting). Reads at most about MaxBytes bytes, so a large file that only
// has such a name costs little.
bool HoldsProperChecksumLine(const std::string& Path, size_t MaxBytes = 1 << 20);
