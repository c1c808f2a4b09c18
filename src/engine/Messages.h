// Texts the engine leaves in lastError. Callers show them as they stand.
#pragma once

namespace vlm::msg {

// The texts with a %s are printf formats for formatMessage, each taking one string argument that
// fills a second line after the fixed first line; the block-read family here runs from the
// closed-file text through seek and short read to this system-error format.
inline constexpr const char* kGetBlockClosed = "GetBlock called when file closed";
inline constexpr const char* kGetBlockSeek = "Seek error in VLM_GetBlock routine";
inline constexpr const char* kReadShort = "Read error - unexpected number of bytes read!";
inline constexpr const char* kGetBlockSystem = "System Error during block retreival\n%s";
inline constexpr const char* kPutBlockClosed = "PutBlock called when file closed";
// A plain text with no conversions, so it can be left in lastError without formatting.
inline constexpr const char* kInvalidSystemBlock =
    "Invalid system block - If error persists, contact Vellumine support";
inline constexpr const char* kPutBlockSeek = "Seek error in VLM_PutBlock routine";
// Shown code uses this text in two places: VLM_WriteHeaderRecord on a library opened for reading,
// and rollbackUpdate when the file could not be put back completely.
inline constexpr const char* kWriteError = "Write error";
inline constexpr const char* kPutBlockSystem = "System Error during VLM_PutBlock()\n%s";
inline constexpr const char* kInsertBlockClosed = "InsertBlock called when file closed";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kAllocateSeek = "Seek error in VLM_AllocateBlock routine";
// Takes one %s, like the other "System Error" formats, placed after the newline.
inline constexpr const char* kLengthSystem = "System Error during VLM_GetDBLength()\n%s";
// Each of these three corruption texts names one kind of block (directory, file, allocation) and
// adds a second line telling the user that the database must be recovered.
inline constexpr const char* kBadDirectoryBlock =
    "Directory block is invalid\nDatabase is corrupted and must be recovered";
inline constexpr const char* kBadFileBlock =
    "File block is invalid\nDatabase is corrupted and must be recovered";
inline constexpr const char* kBadAllocationBlock =
    "Allocation block is invalid\nDatabase is corrupted and must be recovered";
// Ends with a request to report the problem; kSupportLine carries the same request as a text of
// its own.
inline constexpr const char* kAlreadyOpen =
    "Library already open\nPlease report this problem to Vellumine support at support@vellumine.example";
inline constexpr const char* kAlreadyExists = "Library already exist, cannot create new library!";
inline constexpr const char* kCannotCreate = "Unable to create new library";
inline constexpr const char* kDoesNotExist = "Library file does not exist";
inline constexpr const char* kCannotOpen = "Unable to open library";
inline constexpr const char* kNotALibrary = "File is not a valid Vellumine Library";
// Ends in a space, so anything joined after it reads as a separate word.
inline constexpr const char* kNoHeaderRecord =
    "Unable to retrieve library options and column information for database ";
inline constexpr const char* kOpenSystem = "System Error during open\n%s";

// Three lines, split by newlines, that tell the user to turn to a backup copy.
inline constexpr const char* kNoFirstEntry =
    "Unable to find first directory entry.\nDatabase is comprimised.\nPlease use your backup copy.";
inline constexpr const char* kInvalidDirectoryBlock = "Invalid Directory Block";
inline constexpr const char* kOutOfMemory = "Out of Memory";
inline constexpr const char* kDuplicateName = "Duplicate File Name";
inline constexpr const char* kPhotoRecordTooLong = "Photo information exceeds maximum for individual photo";
// 65535 is the largest value of std::uint16_t, the type of the item lengths in VLM_GetItem and
// VLM_SetItem.
inline constexpr const char* kRecordTooLong = "Information record exceeds the maximum of 65535 bytes";
// Starts with a space; callers show texts as they stand, so the space is shown too.
inline constexpr const char* kBadContentHandle = " Bad global pointer for VLM_PutFile";
inline constexpr const char* kPutFileFile = "File exception during VLM_PutFile()\n%s";
inline constexpr const char* kPutFileSystem = "System Error during VLM_PutFile()\n%s";
inline constexpr const char* kGetFileFile = "File Error during VLM_GetFile()\n%s";
inline constexpr const char* kGetFileSystem = "System Error during VLM_GetFile()\n%s";

// Header record: loading, validation and rewriting.
inline constexpr const char* kInvalidDatabaseFormat = "Invalid database format";
// The header-record texts below feed findInvalidColumn and findUnwritableColumn, which leave their
// reason in lastError.
inline constexpr const char* kBadHeaderRecord = "Invalid database format - Bad Header Record";
inline constexpr const char* kInvalidColumnInformation =
    "Invalid Column Information\n Please attempt to recover database or use your backup";
inline constexpr const char* kInvalidOptions =
    "Invalid library options information\n Please attempt to recover database or use your backup";
// Takes one %d, the column's number.
inline constexpr const char* kColumnNameInvalid = "Column name #%d is invalid";
// This format and the three after it take two %s arguments: first the offending text, then the
// column's name.
inline constexpr const char* kFieldNameInvalid = "Field name\"%s\" for column %s is invalid";
inline constexpr const char* kInputFormatInvalid = "Input Format String\"%s\" for column %s is invalid";
inline constexpr const char* kDisplayFormatInvalid = "Display Format String\"%s\" for column %s is invalid";
inline constexpr const char* kFieldName2Invalid = "Field name 2\"%s\" for column %s is invalid";
// Takes only the column's name as its %s.
inline constexpr const char* kColumnTypeInvalid = "Column Type for column %s is invalid";
inline constexpr const char* kOptionsCorrupted = "Library options information has been corrupted.";
// 32767 is the largest value of a signed 16-bit integer.
inline constexpr const char* kHeaderRecordTooLong = "Header record exceeds the maximum of 32767 bytes";

// Verification.
inline constexpr const char* kSupportLine =
    "Please report this problem to Vellumine support at support@vellumine.example";
// The verification texts report on VLM_VerifyDatabase; the "Database Verification ->" ones suit
// its ProgressStep, and most of the others end in a newline so that several can be joined into one
// report.
inline constexpr const char* kVerifySuccessful = "Database Verification successful";
inline constexpr const char* kVerifyFailed = "Database verification failed.";
inline constexpr const char* kVerifyExportAdvice = "Try and export library to new library before doing anything else";
inline constexpr const char* kVerifyErrorMessage = "Error Message = ";
// Takes one %d, the number of the block being checked.
inline constexpr const char* kVerifyCheckingBlock = "Database Verification -> Checking block %d";
inline constexpr const char* kVerifyCheckingAllocation = "Database Verification -> Checking allocation tables";
inline constexpr const char* kVerifyCheckingDirectory = "Database Verification -> Checking directory block %d";
inline constexpr const char* kVerifyDirectoryAllocation = "Database Verification -> Verifying directory allocation";
inline constexpr const char* kVerifyLengthSeek = "Seek error during VLM_GetDBLength()";
// This text and the two after it differ only in a trailing newline and in the case of "error";
// each takes the block number as %d.
inline constexpr const char* kVerifyGetBlock = "GetBlock Error on %d";
inline constexpr const char* kVerifyGetBlockLine = "GetBlock Error on %d\n";
inline constexpr const char* kVerifyGetBlockLower = "GetBlock error on %d\n";
// Takes a %d block number, then the block's header as %s.
inline constexpr const char* kVerifyForeignBlock = "Found non-File System block #%d, Header=%s\n";
inline constexpr const char* kVerifyAllocationLoop = "Too many allocation blocks in chain, possible loop\n";
// Takes three %d values in order: the actual count, the allocated count and the block number.
inline constexpr const char* kVerifyAllocationMismatch =
    "Mismatch between actual(%d) and allocated array(%d) for block %d\n";
inline constexpr const char* kVerifyAllocationCount =
    "Allocation blocks in DB does not match Allocation blocks in chain";
// Takes two integers: the block number as %d and the same kind of value again for the hex
// conversion.
inline constexpr const char* kVerifyInvalidDirectory = "Invalid directory block %d (0x%6.0x\n";
inline constexpr const char* kVerifyTooManyHeads =
    "Count of directories in chain higher than expected, possible loop\n";
inline constexpr const char* kVerifyDirectoryBlockCount =
    "Directory block count does not match actual allocated directory blocks\n";
// Takes two %d values: the count found along the chain, then the count of allocated entries.
inline constexpr const char* kVerifyHeadCount =
    "Directory chain count(%d) does not match actual allocated directory entries(%d)\n";
// These three take a block number and a slot index, the two parts of a SlotPosition.
inline constexpr const char* kVerifyFileInvalid = "file directory entry (%d block/%d index) is invalid\n";
inline constexpr const char* kVerifyFileSequence = "file directory entry (%d block/%d index) has invalid sequence\n";
inline constexpr const char* kVerifyFileBackChain =
    "file directory entry (%d block/%d index) has invalid back chain\n";
inline constexpr const char* kVerifyInformationInvalid = "directory entry (%d block/%d index) is invalid\n";

}  // namespace vlm::msg
