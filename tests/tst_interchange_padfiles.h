#pragma once

// PAD files for the readers' and the writer's tests: one laid out as PAD editors write it, with
// most elements empty, and a full PAD 3.11 and PAD 4.0 file, every element the mapping covers
// filled, each with a value of its own (the contact not the author, sales and support not the
// company's), in the forms Export PAD writes (two-digit months, sizes that agree).

namespace velmora::testing {

// A full PAD 3.11 file laid out as PAD editors write it: every element present, most empty.
inline const char *const kPad311 = R"(<?xml version="1.0" ?>
<XML_DIZ_INFO>
	<MASTER_PAD_VERSION_INFO>
		<MASTER_PAD_VERSION>3.11</MASTER_PAD_VERSION>
		<MASTER_PAD_EDITOR>Some editor 3.1</MASTER_PAD_EDITOR>
	</MASTER_PAD_VERSION_INFO>
	<Company_Info>
		<Company_Name>Quill Works</Company_Name>
		<Address_1>12 Harbour Road</Address_1>
		<Address_2 />
		<City_Town>Portsea</City_Town>
		<State_Province>Hampshire</State_Province>
		<Zip_Postal_Code>PO1 2AB</Zip_Postal_Code>
		<Country>United Kingdom</Country>
		<Company_WebSite_URL>https://quill.example.org</Company_WebSite_URL>
		<Contact_Info>
			<Author_First_Name>Ada</Author_First_Name>
			<Author_Last_Name>Quill</Author_Last_Name>
			<Author_Email>ada@quill.example.org</Author_Email>
			<Contact_First_Name>Bob</Contact_First_Name>
			<Contact_Last_Name>Other</Contact_Last_Name>
			<Contact_Email>bob@quill.example.org</Contact_Email>
		</Contact_Info>
		<Support_Info>
			<Sales_Email>sales@quill.example.org</Sales_Email>
			<Support_Email>help@quill.example.org</Support_Email>
			<General_Email>info@quill.example.org</General_Email>
			<Sales_Phone>+44 20 7946 0000</Sales_Phone>
			<Support_Phone />
			<General_Phone />
			<Fax_Phone>+44 20 7946 0001</Fax_Phone>
		</Support_Info>
	</Company_Info>
	<Program_Info>
		<Program_Name>Quill Notes</Program_Name>
		<Program_Version>2.4.1</Program_Version>
		<Program_Release_Month>9</Program_Release_Month>
		<Program_Release_Day>05</Program_Release_Day>
		<Program_Release_Year>2023</Program_Release_Year>
		<Program_Cost_Dollars>19.95</Program_Cost_Dollars>
		<Program_Cost_Other_Code />
		<Program_Type>Shareware</Program_Type>
		<Program_Release_Status>Minor Update</Program_Release_Status>
		<Program_Install_Support>Install and Uninstall</Program_Install_Support>
		<Program_OS_Support>Win7 x64,Linux</Program_OS_Support>
		<Program_Language>English,German</Program_Language>
		<Program_Change_Info>Faster search</Program_Change_Info>
		<Program_Specific_Category>Business</Program_Specific_Category>
		<Program_Category_Class>Business::Office Suites &amp; Tools</Program_Category_Class>
		<Program_System_Requirements>4 GB RAM</Program_System_Requirements>
		<File_Info>
			<File_Size_Bytes>33000000</File_Size_Bytes>
			<File_Size_K>32226</File_Size_K>
			<File_Size_MB>31.47</File_Size_MB>
		</File_Info>
		<Expire_Info>
			<Has_Expire_Info>Y</Has_Expire_Info>
			<Expire_Count>30</Expire_Count>
			<Expire_Based_On>Days</Expire_Based_On>
			<Expire_Other_Info />
		</Expire_Info>
	</Program_Info>
	<Program_Descriptions>
		<English>
			<Keywords>notes,outliner</Keywords>
			<Char_Desc_45>Notes that fold</Char_Desc_45>
			<Char_Desc_80>Notes that fold and unfold</Char_Desc_80>
			<Char_Desc_250>Notes that fold and unfold, with search.</Char_Desc_250>
			<Char_Desc_450 />
			<Char_Desc_2000>First paragraph.

Second paragraph.</Char_Desc_2000>
		</English>
	</Program_Descriptions>
	<Web_Info>
		<Application_URLs>
			<Application_Info_URL>https://quill.example.org/notes</Application_Info_URL>
			<Application_Order_URL>https://quill.example.org/buy?id=7&amp;q=1</Application_Order_URL>
			<Application_Screenshot_URL>https://quill.example.org/shot.png</Application_Screenshot_URL>
			<Application_Icon_URL>https://quill.example.org/icon.png</Application_Icon_URL>
			<Application_XML_File_URL>https://quill.example.org/pad.xml</Application_XML_File_URL>
		</Application_URLs>
		<Download_URLs>
			<Primary_Download_URL>https://quill.example.org/notes.exe</Primary_Download_URL>
			<Secondary_Download_URL>https://mirror.example.net/notes.exe</Secondary_Download_URL>
			<Additional_Download_URL_1>ftp://ftp.example.org/notes.zip</Additional_Download_URL_1>
			<Additional_Download_URL_2>https://third.example.com/notes.zip</Additional_Download_URL_2>
		</Download_URLs>
	</Web_Info>
	<Permissions>
		<Distribution_Permissions />
		<EULA />
	</Permissions>
</XML_DIZ_INFO>
)";

// Every element Velmora reads and writes, in a PAD 3.11 file.
inline const char *const kFullPad311 = R"(<?xml version="1.0" encoding="UTF-8"?>
<XML_DIZ_INFO>
	<MASTER_PAD_VERSION_INFO>
		<MASTER_PAD_VERSION>3.11</MASTER_PAD_VERSION>
		<MASTER_PAD_EDITOR>Hand written</MASTER_PAD_EDITOR>
		<MASTER_PAD_INFO>Portable Application Description</MASTER_PAD_INFO>
	</MASTER_PAD_VERSION_INFO>
	<Company_Info>
		<Company_Name>Quill Works</Company_Name>
		<Address_1>12 Harbour Road</Address_1>
		<Address_2>Suite 4</Address_2>
		<City_Town>Portsea</City_Town>
		<State_Province>Hampshire</State_Province>
		<Zip_Postal_Code>PO1 2AB</Zip_Postal_Code>
		<Country>United Kingdom</Country>
		<Company_WebSite_URL>https://quill.example.org</Company_WebSite_URL>
		<Contact_Info>
			<Author_First_Name>Ada</Author_First_Name>
			<Author_Last_Name>Quill</Author_Last_Name>
			<Author_Email>ada@quill.example.org</Author_Email>
			<Contact_First_Name>Bob</Contact_First_Name>
			<Contact_Last_Name>Other</Contact_Last_Name>
			<Contact_Email>bob@quill.example.org</Contact_Email>
		</Contact_Info>
		<Support_Info>
			<Sales_Email>sales@quill.example.org</Sales_Email>
			<Support_Email>help@quill.example.org</Support_Email>
			<General_Email>info@quill.example.org</General_Email>
			<Sales_Phone>+44 20 7946 0002</Sales_Phone>
			<Support_Phone>+44 20 7946 0003</Support_Phone>
			<General_Phone>+44 20 7946 0000</General_Phone>
			<Fax_Phone>+44 20 7946 0001</Fax_Phone>
		</Support_Info>
	</Company_Info>
	<Program_Info>
		<Program_Name>Quill Notes</Program_Name>
		<Program_Version>2.4.1</Program_Version>
		<Program_Release_Month>09</Program_Release_Month>
		<Program_Release_Day>05</Program_Release_Day>
		<Program_Release_Year>2023</Program_Release_Year>
		<Program_Cost_Dollars>19.95</Program_Cost_Dollars>
		<Program_Cost_Other_Code>EUR</Program_Cost_Other_Code>
		<Program_Cost_Other>17.95</Program_Cost_Other>
		<Program_Type>Shareware</Program_Type>
		<Program_Release_Status>Minor Update</Program_Release_Status>
		<Program_Install_Support>Install and Uninstall</Program_Install_Support>
		<Program_OS_Support>Win7 x64,Linux</Program_OS_Support>
		<Program_Language>English,German</Program_Language>
		<Program_Change_Info>Faster search</Program_Change_Info>
		<Program_Specific_Category>Business</Program_Specific_Category>
		<Program_Category_Class>Business::Office Suites &amp; Tools</Program_Category_Class>
		<Program_System_Requirements>4 GB RAM</Program_System_Requirements>
		<File_Info>
			<File_Size_Bytes>33000000</File_Size_Bytes>
			<File_Size_K>32227</File_Size_K>
			<File_Size_MB>31.47</File_Size_MB>
		</File_Info>
		<Expire_Info>
			<Has_Expire_Info>Y</Has_Expire_Info>
			<Expire_Count>30</Expire_Count>
			<Expire_Based_On>Days</Expire_Based_On>
		</Expire_Info>
	</Program_Info>
	<Program_Descriptions>
		<English>
			<Keywords>notes,outliner</Keywords>
			<Char_Desc_45>Notes that fold</Char_Desc_45>
			<Char_Desc_80>Notes that fold and unfold</Char_Desc_80>
			<Char_Desc_250>Notes that fold and unfold, with search.</Char_Desc_250>
			<Char_Desc_450>Notes that fold and unfold, with search and tags.</Char_Desc_450>
			<Char_Desc_2000>First paragraph.

Second paragraph.</Char_Desc_2000>
		</English>
	</Program_Descriptions>
	<Web_Info>
		<Application_URLs>
			<Application_Info_URL>https://quill.example.org/notes</Application_Info_URL>
			<Application_Order_URL>https://quill.example.org/buy?id=7&amp;q=1</Application_Order_URL>
			<Application_Screenshot_URL>https://quill.example.org/shot.png</Application_Screenshot_URL>
			<Application_Icon_URL>https://quill.example.org/icon.png</Application_Icon_URL>
			<Application_XML_File_URL>https://quill.example.org/pad.xml</Application_XML_File_URL>
		</Application_URLs>
		<Download_URLs>
			<Primary_Download_URL>https://quill.example.org/notes.exe</Primary_Download_URL>
			<Secondary_Download_URL>https://mirror.example.net/notes.exe</Secondary_Download_URL>
			<Additional_Download_URL_1>ftp://ftp.example.org/notes.zip</Additional_Download_URL_1>
			<Additional_Download_URL_2>https://third.example.com/notes.zip</Additional_Download_URL_2>
		</Download_URLs>
	</Web_Info>
</XML_DIZ_INFO>
)";

// Every element Velmora reads and writes, in a PAD 4.0 file as Export PAD lays it out; the
// additional downloads the other way round, the expiry by uses.
inline const char *const kFullPad40 = R"(<?xml version="1.0" encoding="UTF-8"?>
<XML_DIZ_INFO>
	<MASTER_PAD_VERSION_INFO>
		<MASTER_PAD_VERSION>4.0</MASTER_PAD_VERSION>
		<MASTER_PAD_EDITOR>Hand written</MASTER_PAD_EDITOR>
		<MASTER_PAD_INFO>Portable Application Description</MASTER_PAD_INFO>
	</MASTER_PAD_VERSION_INFO>
	<Company_Info>
		<Company_Name>Lark &amp; Daughters</Company_Name>
		<Address_1>3 Mill Lane</Address_1>
		<Address_2>Unit 7, Old Yard</Address_2>
		<City_Town>Bristol</City_Town>
		<State_Province>Avon</State_Province>
		<Zip_Postal_Code>BS1 4DJ</Zip_Postal_Code>
		<Country>United Kingdom</Country>
		<Company_WebSite_URL>https://lark.example.com</Company_WebSite_URL>
		<Contact_Info>
			<Author_First_Name>Edith</Author_First_Name>
			<Author_Last_Name>Lark</Author_Last_Name>
			<Author_Email>edith@lark.example.com</Author_Email>
			<Contact_First_Name>Frank</Contact_First_Name>
			<Contact_Last_Name>Moss</Contact_Last_Name>
			<Contact_Email>frank@lark.example.com</Contact_Email>
		</Contact_Info>
		<Support_Info>
			<Sales_Email>shop@lark.example.com</Sales_Email>
			<Support_Email>support@lark.example.com</Support_Email>
			<General_Email>hello@lark.example.com</General_Email>
			<Sales_Phone>+44 117 496 0010</Sales_Phone>
			<Support_Phone>+44 117 496 0020</Support_Phone>
			<General_Phone>+44 117 496 0000</General_Phone>
			<Fax_Phone>+44 117 496 0099</Fax_Phone>
		</Support_Info>
	</Company_Info>
	<Program_Info>
		<Program_Name>Lark Ledger</Program_Name>
		<Program_Version>7.0-rc2</Program_Version>
		<Program_Release_Month>12</Program_Release_Month>
		<Program_Release_Day>31</Program_Release_Day>
		<Program_Release_Year>2024</Program_Release_Year>
		<Program_Cost_Dollars>49.00</Program_Cost_Dollars>
		<Program_Cost_Other_Code>GBP</Program_Cost_Other_Code>
		<Program_Cost_Other>39.00</Program_Cost_Other>
		<Program_Type>Commercial</Program_Type>
		<Program_Release_Status>Major Update</Program_Release_Status>
		<Program_Install_Support>Install Only</Program_Install_Support>
		<Program_OS_Support>Win7 x64,WinVista,Mac OS X</Program_OS_Support>
		<Program_Language>English,French,Welsh</Program_Language>
		<Program_Change_Info>New reports; faster start</Program_Change_Info>
		<Program_Specific_Category>Business</Program_Specific_Category>
		<Program_Category_Class>Business::Accounting &amp; Finance</Program_Category_Class>
		<Program_System_Requirements>64-bit, 2 GB RAM</Program_System_Requirements>
		<File_Info>
			<File_Size_Bytes>1048576</File_Size_Bytes>
			<File_Size_K>1024</File_Size_K>
			<File_Size_MB>1.00</File_Size_MB>
		</File_Info>
		<Expire_Info>
			<Has_Expire_Info>Y</Has_Expire_Info>
			<Expire_Count>25</Expire_Count>
			<Expire_Based_On>Uses</Expire_Based_On>
		</Expire_Info>
	</Program_Info>
	<Program_Descriptions>
		<English>
			<Keywords>ledger, accounts, invoices</Keywords>
			<Char_Desc_45>Small-business books</Char_Desc_45>
			<Char_Desc_80>Small-business books, invoices and VAT</Char_Desc_80>
			<Char_Desc_250>Keeps the books of a small business: invoices, VAT returns.</Char_Desc_250>
			<Char_Desc_450>Keeps the books of a small business: invoices, VAT returns and reports.</Char_Desc_450>
			<Char_Desc_2000>Keeps the books.
- invoices
- VAT returns</Char_Desc_2000>
		</English>
	</Program_Descriptions>
	<Web_Info>
		<Application_URLs>
			<Application_Info_URL>https://lark.example.com/ledger</Application_Info_URL>
			<Application_Order_URL>https://lark.example.com/order</Application_Order_URL>
			<Application_Screenshot_URL>https://lark.example.com/ledger.png</Application_Screenshot_URL>
			<Application_Icon_URL>https://lark.example.com/ledger.ico</Application_Icon_URL>
			<Application_XML_File_URL>https://lark.example.com/ledger.xml</Application_XML_File_URL>
		</Application_URLs>
		<Download_URLs>
			<Primary_Download_URL>https://lark.example.com/ledger.exe</Primary_Download_URL>
			<Secondary_Download_URL>https://cdn.example.net/ledger.exe</Secondary_Download_URL>
			<Additional_Download_URL_1>https://mirror.example.org/ledger.exe</Additional_Download_URL_1>
			<Additional_Download_URL_2>ftp://ftp.example.org/ledger.exe</Additional_Download_URL_2>
		</Download_URLs>
	</Web_Info>
</XML_DIZ_INFO>
)";

} // namespace velmora::testing
