// Sorting the listed photos by a list column. The comparison of two photos only answers whether
// the first belongs after the second; the sort is stable and moves a photo behind another only
// when that answer is yes, so photos with equal keys keep their order.
#pragma once

#include <vector>

namespace vlm {

class PhotoListModel;
struct DirectoryInfo;

// The rows sorted by the column; the "Picture" column leaves them as they are.
std::vector<DirectoryInfo*> sortedRows(const PhotoListModel& model, int column, bool descending);

}  // namespace vlm
