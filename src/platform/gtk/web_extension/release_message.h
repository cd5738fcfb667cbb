#pragma once
// What the program and its web extension say to each other when the program asks a page's web
// process to give memory back. The request carries no parameters; the reply carries
// kReleaseReplyType: how the JavaScript heap was collected (kCollectedFully or kCollectionHastened)
// and the process's private dirty memory in kB before, after the collection and after the C heap
// gave its free pages back (0 where it could not be read).
namespace orvela::platform::gtk {

inline constexpr const char* kReleaseWebMemoryMessage = "orvela.release-web-memory";
inline constexpr const char* kReleaseReplyType = "(sttt)";
inline constexpr const char* kCollectedFully = "full collection";
inline constexpr const char* kCollectionHastened = "collection hastened";

// The file the program looks for in <folder of the program>/web-extensions.
inline constexpr const char* kWebExtensionFolder = "web-extensions";
inline constexpr const char* kWebExtensionFile = "liborvela-web-memory.so";

}  // namespace orvela::platform::gtk
