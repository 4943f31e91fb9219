// placeholder until the folder's first class lands
