// The failures of a file being hashed, with their words.
#include "ChunkFile.h"

#include <cerrno>
#include <system_error>

namespace {

const char* WordsOf(TFailureKind Kind) {
  switch (Kind) {
    case TFailureKind::NotARegularFile:
      return kNotARegularFile;
    case TFailureKind::ChangedWhileRead:
      return kChangedWhileRead;
    case TFailureKind::ContentNotItsSize:
      return kContentNotItsSize;
    // Missing and SystemError have no words of their own. Their text comes from the system through
    // FromErrno, so here they fall through to an empty text.
    case TFailureKind::Missing:
    case TFailureKind::SystemError:
      break;
  }
  return "";
}

}  // namespace

TFileFailure::TFileFailure(TFailureKind Kind) : TFileFailure(Kind, WordsOf(Kind)) {}

TFileFailure TFileFailure::FromErrno(int Error) {
  // ENOENT becomes Missing and any other code becomes SystemError. The text is the system's
  // message for the code.
  return TFileFailure(Error == ENOENT ? TFailureKind::Missing : TFailureKind::SystemError,
                      std::generic_category().message(Error));
}
