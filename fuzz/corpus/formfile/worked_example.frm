"Nr.","","Before Text","TEXT","After Text"
"1","Comp. Name","CompanyName=","Acme ""Tools"", Inc.",";"
