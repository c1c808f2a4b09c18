// Texts the engine leaves in lastError. Callers show them as they stand.
#pragma once

namespace vlm::msg {

inline constexpr const char* kGetBlockClosed = "GetBlock called when file closed";
inline constexpr const char* kGetBlockSeek = "Seek error in VLM_GetBlock routine";
inline constexpr const char* kReadShort = "Read error - unexpected number of bytes read!";
inline constexpr const char* kGetBlockSystem = "System Error during block retreival\n%s";
inline constexpr const char* kPutBlockClosed = "PutBlock called when file closed";
inline constexpr const char* kInvalidSystemBlock =
    "Invalid system block - If error persists, contact Vellumine support";
inline constexpr const char* kPutBlockSeek = "Seek error in VLM_PutBlock routine";
inline constexpr const char* kWriteError = "Write error";
inline constexpr const char* kPutBlockSystem = "System Error during VLM_PutBlock()\n%s";
inline constexpr const char* kInsertBlockClosed = "InsertBlock called when file closed";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kAllocateSeek = "Seek error in VLM_AllocateBlock routine";
inline constexpr const char* kLengthSystem = "System Error during VLM_GetDBLength()\n%s";
inline constexpr const char* kBadDirectoryBlock =
    "Directory block is invalid\nDatabase is corrupted and must be recovered";
inline constexpr const char* kBadFileBlock =
    "File block is invalid\nDatabase is corrupted and must be recovered";
inline constexpr const char* kBadAllocationBlock =
    "Allocation block is invalid\nDatabase is corrupted and must be recovered";
inline constexpr const char* kAlreadyOpen =
    "Library already open\nPlease report this problem to Vellumine support at support@vellumine.example";
inline constexpr const char* kAlreadyExists = "Library already exist, cannot create new library!";
inline constexpr const char* kCannotCreate = "Unable to create new library";
inline constexpr const char* kDoesNotExist = "Library file does not exist";
inline constexpr const char* kCannotOpen = "Unable to open library";
inline constexpr const char* kNotALibrary = "File is not a valid Vellumine Library";
inline constexpr const char* kNoHeaderRecord =
    "Unable to retrieve library options and column information for database ";
inline constexpr const char* kOpenSystem = "System Error during open\n%s";

inline constexpr const char* kNoFirstEntry =
    "Unable to find first directory entry.\nDatabase is comprimised.\nPlease use your backup copy.";
inline constexpr const char* kInvalidDirectoryBlock = "Invalid Directory Block";
inline constexpr const char* kOutOfMemory = "Out of Memory";
inline constexpr const char* kDuplicateName = "Duplicate File Name";
inline constexpr const char* kPhotoRecordTooLong = "Photo information exceeds maximum for individual photo";
inline constexpr const char* kRecordTooLong = "Information record exceeds the maximum of 65535 bytes";
inline constexpr const char* kBadContentHandle = " Bad global pointer for VLM_PutFile";
inline constexpr const char* kPutFileFile = "File exception during VLM_PutFile()\n%s";
inline constexpr const char* kPutFileSystem = "System Error during VLM_PutFile()\n%s";
inline constexpr const char* kGetFileFile = "File Error during VLM_GetFile()\n%s";
inline constexpr const char* kGetFileSystem = "System Error during VLM_GetFile()\n%s";

}  // namespace vlm::msg
