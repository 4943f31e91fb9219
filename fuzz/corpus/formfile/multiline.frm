"52","Description","Desc=","first

second ""x""",";"
"53","x","","Café",""
