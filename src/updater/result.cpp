#include "updater/result.h"

namespace orvela::updater {

std::string_view error_code_name(ErrorCode code) {
  switch (code) {
    case ErrorCode::invalid_config: return "invalid_config";
    case ErrorCode::bad_address: return "bad_address";
    case ErrorCode::insecure_address: return "insecure_address";
    case ErrorCode::redirect_refused: return "redirect_refused";
    case ErrorCode::network: return "network";
    case ErrorCode::http_status: return "http_status";
    case ErrorCode::response_too_large: return "response_too_large";
    case ErrorCode::download_incomplete: return "download_incomplete";
    case ErrorCode::manifest_malformed: return "manifest_malformed";
    case ErrorCode::manifest_missing_field: return "manifest_missing_field";
    case ErrorCode::version_invalid: return "version_invalid";
    case ErrorCode::no_platform_entry: return "no_platform_entry";
    case ErrorCode::signature_malformed: return "signature_malformed";
    case ErrorCode::key_id_mismatch: return "key_id_mismatch";
    case ErrorCode::signature_invalid: return "signature_invalid";
    case ErrorCode::trusted_comment_invalid: return "trusted_comment_invalid";
    case ErrorCode::signed_version_mismatch: return "signed_version_mismatch";
    case ErrorCode::not_newer: return "not_newer";
    case ErrorCode::staging_failed: return "staging_failed";
    case ErrorCode::folder_not_writable: return "folder_not_writable";
    case ErrorCode::cancelled: return "cancelled";
    case ErrorCode::invalid_argument: return "invalid_argument";
    case ErrorCode::unknown_command: return "unknown_command";
    case ErrorCode::unknown_update: return "unknown_update";
    case ErrorCode::not_downloaded: return "not_downloaded";
    case ErrorCode::not_installed: return "not_installed";
    case ErrorCode::busy: return "busy";
    case ErrorCode::internal: return "internal";
  }
  return "unknown";
}

}  // namespace orvela::updater
