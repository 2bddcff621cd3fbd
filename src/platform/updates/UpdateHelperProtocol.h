#pragma once

// What Pellux and its update helper say to each other. The helper runs one transfer and exits:
//   feed URL USER_AGENT                    the feed's body on standard output
//   package URL SIZE FOLDER USER_AGENT     the lines below on standard output
// A failure exits non-zero after an error line, the sentence for the user, on standard error.
namespace UpdateHelperProtocol {

inline constexpr char helperName[] = "pellux-update-helper";
inline constexpr char feedCommand[] = "feed";
inline constexpr char packageCommand[] = "package";

// file PATH, where the package is being written; progress RECEIVED TOTAL; done SHA256_HEX.
inline constexpr char fileLine[] = "file ";
inline constexpr char progressLine[] = "progress ";
inline constexpr char doneLine[] = "done ";
inline constexpr char errorLine[] = "error: ";

} // namespace UpdateHelperProtocol
