// The release manifest that the update server publishes at the filled-in endpoint.
//
// Shape (JSON object; unknown members are ignored):
//
//   {
//     "version":   "4.2.0",                     required: semantic version, optional leading "v"
//     "notes":     "What changed ...",          optional: release notes, a string
//     "pub_date":  "2026-12-01T08:00:00Z",      optional: RFC 3339 date-time
//     "platforms": {                            required: one member per "<target>-<arch>"
//       "linux-x86_64": {
//         "url":       "https://host/path/file", required: where the package is downloaded
//         "signature": "dW50cnVzdGVk..."         required: the package's minisign signature file,
//       }                                                  Base64-encoded as a whole
//     }
//   }
//
// Only the entry of this platform is read; entries of other platforms may take any form. A server
// may also answer 204 No Content to say that nothing newer exists.
#pragma once

#include <string>
#include <string_view>

#include "updater/result.h"
#include "updater/semver.h"

namespace orvela::updater {

struct Release {
  SemVer version;
  std::string version_text;  // as written in the manifest
  std::string notes;
  std::string pub_date;      // empty when the manifest gives none
  std::string platform;      // "<target>-<arch>"
  std::string url;
  std::string signature;     // as written (Base64 of the signature file)
};

// Reads the manifest text and picks the entry for `platform`.
Result<Release> parse_release(std::string_view manifest_json, std::string_view platform);

// True for an RFC 3339 date-time such as "2026-12-01T08:00:00Z" or "2026-12-01T16:00:00.5+08:00".
bool is_rfc3339(std::string_view text);

}  // namespace orvela::updater
